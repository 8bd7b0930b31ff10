/*
 * Checks line breaking and block placement without a font. A measure of ten pixels per character
 * is handed to the breaker, so each expected break can be counted by hand. The break cases feed
 * one parameterised test; the placement cases loop over a single fixed box.
 */
#include <gtest/gtest.h>

#include "engine/render/text_layout.h"

namespace engine::render {
namespace {

// Every character is 10 pixels wide, whatever its byte length.
int ten_per_character(std::string_view s) {
  int n = 0;
  // UTF-8 continuation bytes look like 10xxxxxx and are skipped: 日 is three bytes but counts once,
  // so it measures 10.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n * 10;
}

struct break_case {
  const char* name;
  std::string text;
  // In pixels; 0 turns wrapping off, leaving newlines as the only breaks.
  int width;
  std::vector<std::string> lines;
};

class line_breaking : public ::testing::TestWithParam<break_case> {};

TEST_P(line_breaking, breaks_where_expected) {
  const auto& c = GetParam();
  EXPECT_EQ(break_lines(c.text, c.width, ten_per_character), c.lines);
}

// At 100, "coins and" takes 90 and the next word would make 160, so the line ends there and the
// space is dropped. At 40 four characters of 景品です。 would fit, but 。 may not start a line, so す
// moves down with it.
INSTANTIATE_TEST_SUITE_P(
    cases, line_breaking,
    ::testing::Values(
        break_case{"empty", "", 100, {}},
        break_case{"newlines_only", "one\ntwo\n", 0, {"one", "two", ""}},
        break_case{"no_wrap_keeps_long_lines", "a long line of text", 0, {"a long line of text"}},
        break_case{"words_wrap_at_spaces", "coins and prizes", 100, {"coins and", "prizes"}},
        break_case{"blank_lines_stay", "a\n\nb", 100, {"a", "", "b"}},
        break_case{"a_long_word_is_cut", "abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
        break_case{"japanese_breaks_between_characters", "日本語テスト", 30, {"日本語", "テスト"}},
        break_case{"closing_punctuation_stays_with_its_word", "景品です。", 40, {"景品で", "す。"}},
        break_case{"small_kana_never_starts_a_line", "チョコ", 20, {"チョ", "コ"}},
        break_case{"small_kana_stays_even_past_the_width", "チョコ", 10, {"チョ", "コ"}},
        break_case{"latin_after_japanese", "景品 coin", 50, {"景品", "coin"}},
        break_case{"crlf", "a\r\nb", 0, {"a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct place_case {
  h_align h;
  v_align v;
  glm::vec2 min;
};

TEST(text_block, is_placed_in_its_box_by_alignment) {
  // A 40x20 block in the box from (100, 200) to (300, 300), y up.
  const place_case cases[] = {
      {h_align::left, v_align::top, {100, 280}},     {h_align::centre, v_align::middle, {180, 240}},
      {h_align::right, v_align::bottom, {260, 200}}, {h_align::left, v_align::bottom, {100, 200}},
  };
  // With y up, top means 300 - 20 = 280, and centre means 100 + (200 - 40) / 2 = 180.
  for (const auto& c : cases) {
    const auto r = place_text_block({40, 20}, {100, 200}, {300, 300}, c.h, c.v);
    EXPECT_EQ(r.min, c.min);
    EXPECT_EQ(r.max, c.min + glm::vec2(40, 20));
  }
}

}  // namespace
}  // namespace engine::render
