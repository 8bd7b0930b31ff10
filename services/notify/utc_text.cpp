/*
 * Writes UTC times as ISO 8601 text and reads them back. One formatter serves both forms; the
 * parser takes digits from fixed positions, then checks separators and ranges before it builds the
 * time.
 */
#include "services/notify/utc_text.h"

#include <cstdio>

namespace services {

namespace {

using namespace std::chrono;

std::string format(utc_time t, bool millis) {
  // Flooring, unlike truncating, keeps the time of day from going negative before 1970: one
  // millisecond before the epoch is 23:59:59.999 on 31 December 1969.
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<milliseconds> time{t - day};
  char buf[40];
  const int y = int(ymd.year());
  const unsigned mo = unsigned(ymd.month()), d = unsigned(ymd.day());
  const long h = time.hours().count(), mi = time.minutes().count();
  const long long s = time.seconds().count(), ms = time.subseconds().count();
  if (millis)
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02ld:%02ld:%02lld.%03lldZ", y, mo, d, h, mi, s, ms);
  else
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02ld:%02ld:%02lldZ", y, mo, d, h, mi, s);
  return buf;
}

// Exactly `width` decimal digits at `at`.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t width) {
  if (at + width > text.size()) return std::nullopt;
  int v = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

}  // namespace

std::string format_utc_seconds(utc_time t) { return format(floor<seconds>(t), false); }
std::string format_utc_millis(utc_time t) { return format(t, true); }

std::optional<utc_time> parse_utc(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS[.mmm]Z
  if (text.size() != 20 && text.size() != 24) return std::nullopt;
  // The length is already known to be 20 or 24, so these positions are in range.
  const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
  const auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
  if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      text.back() != 'Z')
    return std::nullopt;
  int ms = 0;
  if (text.size() == 24) {
    // The milliseconds sit at 20 to 22, between the point at 19 and the Z at 23.
    const auto m = digits(text, 20, 3);
    if (text[19] != '.' || !m) return std::nullopt;
    ms = *m;
  }
  const year_month_day ymd{year{*y}, month{unsigned(*mo)}, day{unsigned(*d)}};
  // ok() refuses days the month lacks, such as 30 February. A second of 60 is refused too, as
  // system_clock counts no leap seconds.
  if (!ymd.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
  return utc_time{sys_days{ymd}.time_since_epoch() + hours{*h} + minutes{*mi} + seconds{*s} +
                  milliseconds{ms}};
}

}  // namespace services
