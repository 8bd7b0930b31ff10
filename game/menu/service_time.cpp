/*
 * Converts between clock text and `service_time`, and gives the two field values their text forms.
 * The parser trims the text and walks one position, `pos`, through it with `take_digits` and
 * `take`, which move it only on success. Ranges and the calendar are checked after the whole text
 * has been read. `date_value` builds on the same parser and formatter, while `span_value` uses the
 * engine's number conversion.
 */
#include "game/menu/service_time.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/fields.h"

namespace pelmo {

namespace {

// Reads exactly `digits` decimal digits at `pos`.
std::optional<int> take_digits(std::string_view s, std::size_t& pos, std::size_t digits) {
  if (pos + digits > s.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  pos += digits;
  return value;
}

bool take(std::string_view s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

std::string_view trimmed(std::string_view s) {
  // `std::isspace` is undefined for negative values other than EOF, and a plain `char` may be
  // negative for bytes outside ASCII, hence the cast.
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<service_time> parse_service_time(std::string_view text) {
  const std::string_view s = trimmed(text);
  std::size_t pos = 0;
  const auto year = take_digits(s, pos, 4);
  if (!year || pos >= s.size()) return std::nullopt;
  // The first separator is remembered because the second must match it: "2026/12-23" is refused.
  const char date_separator = s[pos];
  if (date_separator != '/' && date_separator != '-') return std::nullopt;
  ++pos;
  const auto month = take_digits(s, pos, 2);
  if (!month || !take(s, pos, date_separator)) return std::nullopt;
  const auto day = take_digits(s, pos, 2);
  if (!day || pos >= s.size()) return std::nullopt;
  // The server's own form has a space; ISO 8601 has a T (or, commonly, a space).
  const char time_separator = s[pos];
  // A T goes only with dashes, so "2026/12/23T18:00:00" is refused.
  if (time_separator != ' ' && !(time_separator == 'T' && date_separator == '-')) return std::nullopt;
  ++pos;
  const auto hours = take_digits(s, pos, 2);
  if (!hours || !take(s, pos, ':')) return std::nullopt;
  const auto minutes = take_digits(s, pos, 2);
  if (!minutes || !take(s, pos, ':')) return std::nullopt;
  const auto seconds = take_digits(s, pos, 2);
  if (!seconds) return std::nullopt;
  int millis = 0;
  if (take(s, pos, '.')) {
    const std::size_t first = pos;
    // The scale falls from 100 to 10, 1 and then 0: ".25" gives 2 * 100 + 5 * 10 = 250, and a
    // fourth digit adds nothing.
    int scale = 100;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      millis += (s[pos] - '0') * scale;  // digits past milliseconds are dropped
      scale /= 10;
      ++pos;
    }
    // A point needs at least one digit after it, so "18:00:00." is refused.
    if (pos == first) return std::nullopt;
  }
  if (pos != s.size()) return std::nullopt;

  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // `ok` refuses dates such as 2026/02/30; the other tests refuse 24:00:00 and a 60th second.
  if (!date.ok() || *hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  return std::chrono::local_days(date) + std::chrono::hours(*hours) + std::chrono::minutes(*minutes) +
         std::chrono::seconds(*seconds) + std::chrono::milliseconds(millis);
}

std::string format_service_time(service_time t) {
  using namespace std::chrono;
  // `floor` rounds towards the past, so a time before 1970 still falls on its own day and `t -
  // day` is never negative.
  const local_days day = floor<days>(t);
  const year_month_day date(day);
  const hh_mm_ss clock(t - day);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d/%02u/%02u %02lld:%02lld:%02lld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long long>(clock.hours().count()), static_cast<long long>(clock.minutes().count()),
                static_cast<long long>(clock.seconds().count()));
  std::string out = buffer;
  // Padded to three digits, since 5 ms must read ".005": ".5" would parse back as 500.
  if (const auto ms = clock.subseconds().count(); ms != 0) {
    std::snprintf(buffer, sizeof buffer, ".%03lld", static_cast<long long>(ms));
    out += buffer;
  }
  return out;
}

void date_value::from_field_text(std::string_view text) {
  // The same word `to_field_text` writes for an empty value, so an unset time survives the round
  // trip.
  if (text == "<unset>") {
    at.reset();
    return;
  }
  const auto parsed = parse_service_time(text);
  if (!parsed) throw engine::field_error("expected a date and time such as 2026/12/23 18:00:00, got \"" +
                                         std::string(text) + "\"");
  // Assigned only after a successful parse, so a refused text leaves the earlier time in place.
  at = parsed;
}

std::string span_value::to_field_text() const {
  return engine::format_number(static_cast<double>(length.count()) / 1000.0);
}

void span_value::from_field_text(std::string_view text) {
  // Rounded, not truncated: the product of a decimal fraction may land just below the whole
  // millisecond, and truncating would lose one.
  length = std::chrono::milliseconds(std::llround(engine::parse_double(text) * 1000.0));
}

}  // namespace pelmo
