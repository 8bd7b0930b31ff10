/*
 * Turns integer tables into comma-terminated text and back. Reading splits the text first and then
 * parses piece by piece, so a bad piece costs only its own entry.
 */
#include "game/data/table_text.h"

#include <charconv>
#include <optional>

#include "game/data/text_scan.h"

namespace pelmo {
namespace {

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!is_decimal_digit(c)) return false;
  return true;
}

std::optional<int> parse_entry(std::string_view piece) {
  std::string_view s = trim_white_space(piece);
  std::string_view digits = s;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  // Checked before from_chars, which takes no plus sign but would take the
  // "-5" left of "+-5" once the plus is dropped.
  if (!all_digits(digits)) return std::nullopt;
  // all_digits has refused an empty piece by now, so front() has a character to read.
  if (s.front() == '+') s.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // A number beyond int, such as 2147483648, sets ec and is refused like a malformed piece.
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string write_table_text(std::span<const int> entries) {
  std::string text;
  text.reserve(entries.size() * 3);
  // A 32-bit int needs at most 11 characters (-2147483648), so to_chars always has room.
  char digits[16];
  for (int v : entries) {
    text.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    text.push_back(',');
  }
  return text;
}

std::vector<std::string> split_table_text(std::string_view text) {
  std::vector<std::string> pieces;
  for (;;) {
    std::size_t comma = text.find(',');
    pieces.emplace_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return pieces;
    text.remove_prefix(comma + 1);
  }
}

table_text_read read_table_text(std::string_view text, std::span<int> entries,
                                std::span<const int> first_run) {
  table_text_read read{split_table_text(text), false};
  // With three entries and first_run {1, 2}, "4,x," gives 4, 2, 0: "x" takes first_run[1], and the
  // empty last piece finds no first-run value.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::optional<int> value;
    if (i < read.pieces.size()) value = parse_entry(read.pieces[i]);
    if (!value) read.damaged = true;
    entries[i] = value ? *value : (i < first_run.size() ? first_run[i] : 0);
  }
  return read;
}

}  // namespace pelmo
