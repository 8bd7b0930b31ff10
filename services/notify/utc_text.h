// UTC times as ISO 8601 text: "2026-12-24T09:00:30Z", or with milliseconds
// "2026-12-24T09:00:30.125Z". Independent of the process's time zone and
// locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/notify/notification_types.h"

namespace services {

std::string format_utc_seconds(utc_time t);  // floored to the second
std::string format_utc_millis(utc_time t);
// Either form; nothing for anything else (a zone other than Z included).
std::optional<utc_time> parse_utc(std::string_view text);

}  // namespace services
