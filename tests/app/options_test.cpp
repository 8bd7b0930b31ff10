// The command line: what each option accepts, and the message a bad one
// gets (the game exits with it rather than start with a guess).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/options.h"

namespace pelmo_app {
namespace {

// The fractions are exact in binary (4.5, 0.25, 20.5), so the floats compare without a tolerance.
// A negative x is accepted; only the size has a lower bound.
TEST(safe_area_option, reads_four_numbers_with_a_size_above_zero) {
  const auto area = parse_safe_area("0,100,1080,2000");
  ASSERT_TRUE(area);
  EXPECT_EQ(area->x, 0.0f);
  EXPECT_EQ(area->y, 100.0f);
  EXPECT_EQ(area->width, 1080.0f);
  EXPECT_EQ(area->height, 2000.0f);
  const auto fractional = parse_safe_area("-4.5,0.25,10,20.5");
  ASSERT_TRUE(fractional);
  EXPECT_EQ(fractional->x, -4.5f);
  EXPECT_EQ(fractional->height, 20.5f);
}

// Too few or too many fields, an empty field, spaces at either end, a size of zero or less. The
// last three (nan, inf, 0x10) are forms strtof would read as numbers, so a parser built on it
// alone would let them in.
TEST(safe_area_option, refuses_anything_else) {
  for (const char* text : {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "1,,2,3", "1,2,3,", " 1,2,3,4", "1,2,3,4 ",
                           "0,0,0,10", "0,0,10,0", "0,0,10,-1", "nan,0,1,1", "0,0,inf,1", "0x10,0,1,1"})
    EXPECT_FALSE(parse_safe_area(text)) << '"' << text << '"';
}

struct bad_case {
  std::vector<std::string> args;
  std::string error;
};

// Messages are compared whole, so a change of wording must be made here too. 3000000000 is a whole
// number but above the largest 32-bit int, hence its own message instead of the "ten" one.
TEST(command_line, bad_options_are_refused_with_a_message) {
  const bad_case cases[] = {
      {{"--script"}, "--script needs a value"},
      {{"--lang", "fr"}, "--lang takes ja or en, got \"fr\""},
      {{"--seed", "-1"}, "--seed takes a whole number, got \"-1\""},
      {{"--frames", "ten"}, "--frames takes a whole number, got \"ten\""},
      {{"--frames", "3000000000"}, "--frames takes at most 2147483647, got \"3000000000\""},
      {{"--safe-area", "0,0,0,0"}, "--safe-area takes X,Y,W,H in pixels with W and H above 0, got \"0,0,0,0\""},
      {{"--headless", "--fast"}, "unknown option \"--fast\""},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a message left by one cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(parse_options(c.args, error)) << c.args.front();
    EXPECT_EQ(error, c.error);
  }
}

TEST(command_line, good_options_are_kept) {
  std::string error;
  // A lone "-" counts as the value of --script although it starts like an option. The safe area is
  // kept as its text, not as four numbers.
  const auto o = parse_options({"--headless", "--script", "-", "--seed", "42", "--frames", "90", "--lang", "en",
                                "--safe-area", "0,100,1080,2000", "--scene", "stage3"},
                               error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->script, "-");
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->frames, 90);
  EXPECT_EQ(o->lang, "en");
  EXPECT_EQ(o->safe_area, "0,100,1080,2000");
  EXPECT_EQ(o->scene, "stage3");
  EXPECT_EQ(parse_options({}, error)->scene, "saisyo") << "the menu by default";
}

TEST(command_line, every_option_the_help_names_is_one_the_game_takes) {
  const std::string help = help_text();
  // rfind from position 0 can only match at the start, so this is a "starts with" test.
  EXPECT_EQ(help.rfind(usage_text(), 0), 0u) << "the help starts with the usage";
  // Without an option in the help the loop below would run zero times and prove nothing.
  ASSERT_NE(help.find("--headless"), std::string::npos);
  for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
    // The name runs to the first character that is neither a letter nor a dash, so "--safe-area X"
    // gives "--safe-area". The cast is needed because isalpha is undefined for negative char
    // values.
    std::size_t end = at + 2;
    while (end < help.size() && (std::isalpha(static_cast<unsigned char>(help[end])) || help[end] == '-')) ++end;
    const std::string option = help.substr(at, end - at);
    SCOPED_TRACE(option);
    std::string error;
    // A value the option would take; flags ignore it as a stray word, which
    // is refused for another reason than an unknown option.
    const auto o = parse_options({option, option == "--lang" ? "en" : option == "--safe-area" ? "0,0,1,1" : "1"}, error);
    EXPECT_EQ(error.find("unknown option \"" + option + "\""), std::string::npos) << error;
  }
  std::string error;
  EXPECT_TRUE(parse_options({"--version"}, error)->version);
  EXPECT_TRUE(parse_options({"-h"}, error)->help);
  EXPECT_EQ(version_text().rfind("pelmo ", 0), 0u);
}

}  // namespace
}  // namespace pelmo_app
