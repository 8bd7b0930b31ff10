// The log and outside text: nothing that comes from outside the game can
// break a log line into two, drive the terminal that shows it, or leave
// bytes that are not text; long outside text is cut.
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(outside_text, escapes_what_could_break_a_line_and_keeps_the_rest) {
  struct text_case {
    std::string in;
    std::string out;
  };
  const text_case cases[] = {
      {"2026/12/23 18:00:00", "2026/12/23 18:00:00"},
      {"line\nend\r", "line\\x0aend\\x0d"},
      {"a\0b"s, "a\\x00b"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {"tab\tdel\x7f", "tab\\x09del\\x7f"},
      {"back\\slash", "back\\x5cslash"},
      {"日付 ¥ é", "日付 ¥ é"},                   // well-formed UTF-8 stays readable
      {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},           // C1 control (CSI) in UTF-8
      {"\xff\xfe", "\\xff\\xfe"},                  // never UTF-8
      {"\x80x", "\\x80x"},                         // a lone continuation byte
      {"\xe6\x97", "\\xe6\\x97"},                  // a character cut short
      {"\xc0\xaf", "\\xc0\\xaf"},                  // an overlong "/"
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},         // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
  };
  for (const text_case& c : cases) EXPECT_EQ(engine::outside_text(c.in), c.out) << c.in;
}

TEST(outside_text, long_text_is_cut_before_a_character_and_says_how_long_it_was) {
  EXPECT_EQ(engine::outside_text(std::string(200, 'a')), std::string(200, 'a'));
  EXPECT_EQ(engine::outside_text(std::string(5000, 'a')), std::string(200, 'a') + "...(5000 bytes)");
  // 66 three-byte characters are 198 bytes; the 67th would end past 200.
  std::string kana;
  for (int i = 0; i < 70; ++i) kana += "あ";
  std::string kept;
  for (int i = 0; i < 66; ++i) kept += "あ";
  EXPECT_EQ(engine::outside_text(kana), kept + "...(210 bytes)");
  EXPECT_EQ(engine::outside_text("\n\n\n\n", 2), "\\x0a\\x0a...(4 bytes)");
}

TEST(log, a_line_never_carries_a_control_byte_or_broken_text) {
  engine::set_log_echo(false);
  engine::take_log_lines();
  engine::log_info("plain line");
  engine::log_error("two\nlines\0and\xff"s);
  engine::log_info("日本語のまま");
  const auto lines = engine::take_log_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "plain line");
  EXPECT_EQ(lines[1].text, "two\\x0alines\\x00and\\xff");
  EXPECT_EQ(lines[1].level, engine::log_level::error);
  EXPECT_EQ(lines[2].text, "日本語のまま");
}

}  // namespace
