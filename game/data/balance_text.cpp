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
std::optional<std::string> plain_number(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') out.push_back('-');
    ++i;
  }
  int mantissa_digits = 0;
  for (; i < s.size() && (is_decimal_digit(s[i]) || (s[i] == ',' && mantissa_digits > 0)); ++i) {
    if (s[i] == ',') continue;
    out.push_back(s[i]);
    ++mantissa_digits;
  }
  if (i < s.size() && s[i] == '.') {
    out.push_back('.');
    for (++i; i < s.size() && is_decimal_digit(s[i]); ++i, ++mantissa_digits) out.push_back(s[i]);
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    out.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.push_back(s[i++]);
    int exponent_digits = 0;
    for (; i < s.size() && is_decimal_digit(s[i]); ++i, ++exponent_digits) out.push_back(s[i]);
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  return out;
}

}  // namespace

std::string write_balance_text(float money) {
  char text[64];
  char* end;
  if (std::fabs(money) < 1e7f && money == std::trunc(money)) {
    // Plain digits: the shortest float form would write 1000000 as "1e+06".
    end = std::to_chars(text, text + sizeof text, static_cast<long>(money)).ptr;
  } else {
    end = std::to_chars(text, text + sizeof text, money).ptr;
  }
  return std::string(text, end);
}

std::optional<float> read_balance_text(std::string_view text) {
  std::optional<std::string> number = plain_number(trim_white_space(text));
  if (!number) return std::nullopt;
  float value = 0;
  const char* last = number->data() + number->size();
  auto [end, ec] = std::from_chars(number->data(), last, value);
  if (ec != std::errc{} || end != last) return std::nullopt;
  return value;
}

}  // namespace pelmo
