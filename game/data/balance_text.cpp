#include "game/data/balance_text.h"

#include <charconv>
#include <cmath>

#include "game/data/text_scan.h"

namespace pelmo {
namespace {

// The number without group separators and without a plus sign, in the
// grammar from_chars reads, or nullopt when the text is not a number. The
// grammar is checked here because from_chars alone would take "nan" and
// "inf" and knows neither a plus sign nor group separators.
struct plain {
  std::string text;
  bool whole = true;  // digits only: read exactly as an integer
};

std::optional<plain> plain_number(std::string_view s) {
  plain out;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') out.text.push_back('-');
    ++i;
  }
  int mantissa_digits = 0;
  for (; i < s.size() && (is_decimal_digit(s[i]) || (s[i] == ',' && mantissa_digits > 0)); ++i) {
    if (s[i] == ',') continue;
    out.text.push_back(s[i]);
    ++mantissa_digits;
  }
  if (i < s.size() && s[i] == '.') {
    out.whole = false;
    out.text.push_back('.');
    for (++i; i < s.size() && is_decimal_digit(s[i]); ++i, ++mantissa_digits) out.text.push_back(s[i]);
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    out.whole = false;
    out.text.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.text.push_back(s[i++]);
    int exponent_digits = 0;
    for (; i < s.size() && is_decimal_digit(s[i]); ++i, ++exponent_digits) out.text.push_back(s[i]);
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  return out;
}

std::int64_t clamped(double v, std::int64_t most) {
  if (v >= static_cast<double>(most)) return most;
  if (v <= -static_cast<double>(most)) return -most;
  return static_cast<std::int64_t>(v);  // drops the fraction
}

}  // namespace

std::string write_balance_text(std::int64_t money) { return std::to_string(money); }

std::optional<std::int64_t> read_balance_text(std::string_view text, std::int64_t most) {
  std::optional<plain> number = plain_number(trim_white_space(text));
  if (!number) return std::nullopt;
  const char* first = number->text.data();
  const char* last = first + number->text.size();
  const bool negative = number->text.front() == '-';
  if (number->whole) {
    // Exactly, digit for digit: a double would round above 2^53.
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) return negative ? -most : most;
    if (ec != std::errc{} || end != last) return std::nullopt;
    return value > most ? most : value < -most ? -most : value;
  }
  double value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  // No build wrote a text beyond a double's range (a float's, in fact).
  if (ec != std::errc{} || end != last || !std::isfinite(value)) return std::nullopt;
  return clamped(value, most);
}

}  // namespace pelmo
