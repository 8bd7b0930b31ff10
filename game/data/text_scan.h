// Character tests shared by the stored text forms, which must not depend on
// the process locale (as <cctype> does). Pure.
#pragma once

#include <string_view>

namespace pelmo {

// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool is_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view trim_white_space(std::string_view s) {
  while (!s.empty() && is_white_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_white_space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace pelmo
