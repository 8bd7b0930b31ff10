// The date service's clock as the menu reads it: a wall time without a zone
// (the service's own, UTC+9), kept to the millisecond, and the text forms it
// comes in. The parser takes year, month and day, then hours, minutes and
// seconds, in the form the maker's server writes ("2026/12/23 18:00:00") or
// as ISO 8601 without a zone ("2026-12-23T18:00:00", "2026-12-23 18:00:00",
// either with a fraction of a second). Space around the text is allowed;
// anything else (a zone, a missing part, a day the calendar does not have,
// mixed separators) is refused, so a server that answers with something
// other than a date changes nothing.
//
// The field values below give `date3`'s times and spans a text form for the
// scene loader and the automation. Plain values, any thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pelmo {

using service_time = std::chrono::local_time<std::chrono::milliseconds>;

std::optional<service_time> parse_service_time(std::string_view text);
// "2026/12/23 18:00:00", with ".250" after the seconds when there is a fraction.
std::string format_service_time(service_time t);

// A time field: empty until it is set.
struct date_value {
  std::optional<service_time> at;

  std::string to_field_text() const { return at ? format_service_time(*at) : "<unset>"; }
  void from_field_text(std::string_view text);  // throws engine::field_error
};

// A span field, written as seconds ("86400", "0.5").
struct span_value {
  std::chrono::milliseconds length{0};

  std::string to_field_text() const;
  void from_field_text(std::string_view text);  // throws engine::field_error
};

}  // namespace pelmo
