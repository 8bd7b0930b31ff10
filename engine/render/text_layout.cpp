#include "engine/render/text_layout.h"

#include <algorithm>
#include <cstdint>

namespace engine::render {
namespace {

// Byte length of the UTF-8 sequence starting with `lead` (1 for a stray
// continuation byte, so broken text still advances).
std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::uint32_t decode(std::string_view s) {
  const auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(s[i])); };
  switch (s.size()) {
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default: return b(0);
  }
}

// Scripts written without spaces: a line may break beside any of these.
bool breaks_anywhere(std::uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool never_starts_a_line(std::uint32_t c) {
  static constexpr std::u32string_view closing =
      U"、。，．・：；？！ー」』）】〉》〕ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ,.:;!?)]}%";
  return closing.find(char32_t(c)) != std::u32string_view::npos;
}

// A paragraph as pieces that stay together on a line: a word with the
// spaces after it, or one character of a spaceless script with any
// punctuation that must follow it.
std::vector<std::string_view> pieces_of(std::string_view paragraph) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < paragraph.size();) {
    const std::size_t n = std::min(sequence_length(static_cast<unsigned char>(paragraph[i])), paragraph.size() - i);
    const std::uint32_t c = decode(paragraph.substr(i, n));
    const bool may_break = i > start && c != ' ' && !never_starts_a_line(c) &&
                           (previous == ' ' || breaks_anywhere(c) || breaks_anywhere(previous));
    if (may_break) {
      pieces.push_back(paragraph.substr(start, i - start));
      start = i;
    }
    previous = c;
    i += n;
  }
  if (start < paragraph.size()) pieces.push_back(paragraph.substr(start));
  return pieces;
}

std::string_view trim_trailing_spaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A piece wider than the whole line, cut at characters (still never
// before one that must not start a line).
void cut_long_piece(std::string_view piece, int max_width, const measure_text& measure,
                    std::vector<std::string>& lines, std::string& line) {
  std::size_t i = 0;
  while (i < piece.size()) {
    const std::size_t n = std::min(sequence_length(static_cast<unsigned char>(piece[i])), piece.size() - i);
    const std::string_view ch = piece.substr(i, n);
    if (!line.empty() && !never_starts_a_line(decode(ch)) && measure(line + std::string(ch)) > max_width) {
      lines.emplace_back(trim_trailing_spaces(line));
      line.clear();
    }
    line += ch;
    i += n;
  }
}

void wrap_paragraph(std::string_view paragraph, int max_width, const measure_text& measure,
                    std::vector<std::string>& lines) {
  std::string line;
  for (std::string_view piece : pieces_of(paragraph)) {
    // Spaces ending a piece may hang past the width; they vanish at a break.
    const std::string_view word = trim_trailing_spaces(piece);
    if (!line.empty() && measure(line + std::string(word)) > max_width) {
      lines.emplace_back(trim_trailing_spaces(line));
      line.clear();
    }
    if (line.empty() && measure(word) > max_width)
      cut_long_piece(piece, max_width, measure, lines, line);
    else
      line += piece;
  }
  lines.emplace_back(trim_trailing_spaces(line));
}

}  // namespace

std::vector<std::string> break_lines(std::string_view text, int max_width, const measure_text& measure) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (max_width > 0 && !paragraph.empty())
      wrap_paragraph(paragraph, max_width, measure, lines);
    else
      lines.emplace_back(paragraph);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

placed_rect place_text_block(glm::vec2 block_size, glm::vec2 box_min, glm::vec2 box_max, h_align h,
                             v_align v) {
  glm::vec2 min;
  switch (h) {
    case h_align::left: min.x = box_min.x; break;
    case h_align::centre: min.x = (box_min.x + box_max.x - block_size.x) * 0.5f; break;
    case h_align::right: min.x = box_max.x - block_size.x; break;
  }
  switch (v) {
    case v_align::top: min.y = box_max.y - block_size.y; break;
    case v_align::middle: min.y = (box_min.y + box_max.y - block_size.y) * 0.5f; break;
    case v_align::bottom: min.y = box_min.y; break;
  }
  return {min, min + block_size};
}

}  // namespace engine::render
