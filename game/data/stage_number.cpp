/*
 * Joins all digits of a scene name, wherever they stand, into one number: "a1b2" would give 12.
 */
#include "game/data/stage_number.h"

#include <charconv>
#include <string>

#include "game/data/text_scan.h"

namespace pelmo {

std::optional<int> stage_number_from_scene_name(std::string_view scene_name) {
  std::string digits;
  for (char c : scene_name)
    if (is_decimal_digit(c)) digits.push_back(c);
  int number = 0;
  if (digits.empty()) return std::nullopt;
  // Digits too large for an int make from_chars report an error.
  if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc{})
    return std::nullopt;
  return number;
}

}  // namespace pelmo
