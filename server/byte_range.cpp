/*
 * Turns a Range header value into the slice of the file to send. The text is trimmed, checked for
 * its unit and split at the first dash; the two halves are then read as numbers and fitted to the
 * file size. The size decides only after the text has parsed, so unreadable text yields the whole
 * file and not an unsatisfiable range.
 */
#include "server/byte_range.h"

#include <charconv>
#include <optional>

namespace server {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A run of decimal digits, nothing else, that fits in 64 bits.
std::optional<std::uint64_t> number(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first non-digit without an error, so the end check is what rejects
  // "12x". Overflow is reported through ec.
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

bool starts_with_bytes_unit(std::string_view s) {
  constexpr std::string_view unit = "bytes=";
  if (s.size() < unit.size()) return false;
  for (std::size_t i = 0; i < unit.size(); ++i) {
    const char c = s[i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != unit[i]) return false;
  }
  return true;
}

}  // namespace

byte_range read_byte_range(std::string_view header, std::uint64_t file_size) {
  const byte_range whole{};
  header = trimmed(header);
  if (!starts_with_bytes_unit(header)) return whole;
  const std::string_view range_set = trimmed(header.substr(6));
  if (range_set.find(',') != std::string_view::npos) return whole;  // more than one range
  const auto dash = range_set.find('-');
  if (dash == std::string_view::npos) return whole;
  const std::string_view first_text = trimmed(range_set.substr(0, dash));
  const std::string_view last_text = trimmed(range_set.substr(dash + 1));

  if (first_text.empty()) {  // "-N": the last N bytes
    const auto suffix = number(last_text);
    if (!suffix) return whole;
    if (*suffix == 0 || file_size == 0) return {byte_range::kind::unsatisfiable};
    // For a 1000-byte file, "-200" gives first 800 and length 200, while "-5000" is cut to first 0
    // and length 1000.
    const std::uint64_t length = *suffix < file_size ? *suffix : file_size;
    return {byte_range::kind::part, file_size - length, length};
  }
  const auto first = number(first_text);
  if (!first) return whole;
  // The zero case keeps file_size - 1 from wrapping round; an empty file is then refused by the
  // size check below.
  std::uint64_t last = file_size == 0 ? 0 : file_size - 1;
  if (!last_text.empty()) {
    const auto asked = number(last_text);
    if (!asked || *asked < *first) return whole;
    if (*asked < last) last = *asked;
  }
  // Has to come before the subtraction, which relies on first <= last. For a 1000-byte file,
  // "900-2000" has last cut to 999, giving first 900 and length 100.
  if (*first >= file_size) return {byte_range::kind::unsatisfiable};
  return {byte_range::kind::part, *first, last - *first + 1};
}

}  // namespace server
