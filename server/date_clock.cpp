/*
 * Shifts system time to UTC+9 wall time and converts such times from and to text. The clock reads
 * its sources at construction to fix a base time; now() then returns that base, a fresh system
 * reading, or the base plus the steady time elapsed. The frozen case is tested first, so it also
 * holds when no start was chosen.
 */
#include "server/date_clock.h"

#include <cstdio>

namespace server {
namespace {

using namespace std::chrono;

constexpr hours utc9_offset{9};

utc9_time to_utc9(system_clock::time_point t) {
  // Rounds down to the second before shifting: 12:00:00.900 UTC becomes 21:00:00.
  return utc9_time{floor<seconds>(t).time_since_epoch() + utc9_offset};
}

// Reads exactly `width` decimal digits at `pos`.
std::optional<int> digits(std::string_view text, std::size_t pos, std::size_t width) {
  if (pos + width > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<utc9_time> parse_clock_time(std::string_view text) {
  // YYYY-MM-DD HH:MM:SS
  //   0    5  8  11 14 17
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
  const auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
  // Has to precede the dereferences below, since a field with a non-digit is empty.
  if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
  const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)},
                            day{static_cast<unsigned>(*d)}};
  // ok() refuses days the calendar lacks, such as 2023-02-29; a leap second, 60, is refused as
  // well.
  if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
  return local_days{date} + hours{*h} + minutes{*mi} + seconds{*s};
}

std::string format_clock_time(utc9_time time) {
  // floor rounds towards the past, so the remainder is a time of day from 00:00:00 to 23:59:59
  // even for dates before 1970.
  const auto day_start = floor<days>(time);
  const year_month_day date{day_start};
  const hh_mm_ss clock{time - day_start};
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02u/%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

// Members are initialised in the order the class declares them, so both sources must stay declared
// before started_at_ and steady_start_, which call them.
date_clock::date_clock(clock_settings settings, system_source system_now, steady_source steady_now)
    : settings_(settings),
      system_now_(std::move(system_now)),
      steady_now_(std::move(steady_now)),
      started_at_(settings.start ? *settings.start : to_utc9(system_now_())),
      steady_start_(steady_now_()) {}

utc9_time date_clock::now() const {
  if (settings_.frozen) return started_at_;
  if (!settings_.start) return to_utc9(system_now_());
  // A steady clock, so that a system clock change does not move a chosen time.
  return started_at_ + floor<seconds>(steady_now_() - steady_start_);
}

}  // namespace server
