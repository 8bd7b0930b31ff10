#include "game/data/balance_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace pelmo {
namespace {

constexpr std::int64_t most = 999'999'999'999'999;

std::optional<std::int64_t> read(std::string_view text) { return read_balance_text(text, most); }

// Below 10,000,000 the text is what every build wrote; above, whole digits
// where the float builds wrote an exponent ("1e+07").
TEST(BalanceText, WritesWholeDigitsAtEverySize) {
  struct written {
    std::int64_t money;
    std::string text;
  };
  const written cases[] = {
      {1500, "1500"},          {9999999, "9999999"},       {0, "0"},
      {-20, "-20"},            {1000000, "1000000"},       {10000000, "10000000"},
      {16777217, "16777217"},  {3000000001, "3000000001"}, {most, "999999999999999"},
      {-most, "-999999999999999"},
  };
  for (const written& c : cases) EXPECT_EQ(write_balance_text(c.money), c.text) << c.money;
}

TEST(BalanceText, Reads) {
  struct read_case {
    std::string text;
    std::int64_t money;
  };
  const read_case cases[] = {
      {"1500", 1500},
      {" 1500 ", 1500},
      {"\t42\r\n", 42},
      {"+5", 5},
      {"-5", -5},
      {"1.234568E+07", 12345680},
      {"1.234568e+07", 12345680},
      {"1e3", 1000},
      {"1,234", 1234},
      {"1,234,567.5", 1234567},
      {"-1,000", -1000},
      {"1.", 1},
      {".5", 0},
      {"2.9", 2},
      {"-2.9", -2},
      {"1E-1", 0},
      {"16777217", 16777217},
      {"999999999999997", 999999999999997},
      {"999999999999999", most},
      {"1000000000000000", most},
      {"-1000000000000000", -most},
      {"99999999999999999999999", most},
      {"-99999999999999999999999", -most},
      {"3.402823e+38", most},
      {"1e39", most},
  };
  for (const read_case& c : cases) {
    std::optional<std::int64_t> money = read(c.text);
    ASSERT_TRUE(money.has_value()) << c.text;
    EXPECT_EQ(*money, c.money) << c.text;
  }
}

TEST(BalanceText, RejectsWhatIsNotANumber) {
  const char* cases[] = {"",     "   ",  "abc",  "1.2.3", "nan",  "NaN",   "inf",  "-inf",
                         "infinity", "1e",   "e5",   "0x10",  "1 2",  "--1",   "+-1",  ".",
                         "-",    ",5",   "1.5,0", "1e3,", "1e+",  "1e400", "-1e400", "1500x",
                         "１５００", "1_000"};
  for (const char* text : cases) EXPECT_EQ(read(text), std::nullopt) << text;
}

// What the float builds wrote for a whole balance: plain digits below
// 10,000,000, else the shortest text that reads back as the same float.
std::string float_build_text(float money) {
  char text[64];
  char* end = std::fabs(money) < 1e7f
                  ? std::to_chars(text, text + sizeof text, static_cast<long>(money)).ptr
                  : std::to_chars(text, text + sizeof text, money).ptr;
  return std::string(text, end);
}

// How the float builds read a text (the grammar is the same; the value
// became the nearest float).
std::optional<float> float_build_read(const std::string& text) {
  std::optional<std::int64_t> whole = read(text);
  if (!whole) return std::nullopt;
  float value = 0;
  const std::string digits = std::to_string(*whole);
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// A text a float build wrote reads as the number it says (up to `most`),
// and what this build then writes reads in a float build as the very float
// it held: nothing is lost moving either way.
TEST(BalanceText, TextsOfTheFloatBuildsReadAtFaceValueAndBack) {
  const std::uint32_t to = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::max());
  for (std::uint64_t bits = std::bit_cast<std::uint32_t>(1.0f); bits <= to; bits += 997) {
    const float money = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (money != std::trunc(money)) continue;
    const std::string old_text = float_build_text(money);
    // Up to nine significant digits: a double holds the text's value exactly.
    double face = 0;
    std::from_chars(old_text.data(), old_text.data() + old_text.size(), face);
    const std::int64_t expected = face >= static_cast<double>(most) ? most : static_cast<std::int64_t>(face);
    if (read(old_text) != expected) FAIL() << old_text << " does not read as " << expected;
    if (read("-" + old_text) != -expected) FAIL() << "-" << old_text;
    if (expected < most && float_build_read(write_balance_text(expected)) != money)
      FAIL() << old_text << " comes back as " << write_balance_text(expected);
  }
  ASSERT_EQ(float_build_text(3811000064.0f), "3.811e+09");
  EXPECT_EQ(read("3.811e+09"), 3811000000);  // what it said, not what it held
  EXPECT_EQ(float_build_read(write_balance_text(3811000000)), 3811000064.0f);
}

const std::int64_t locale_sample[] = {1500, 9999999, -20, 12345678, 16777216, 10000000000};

// Written texts, and what "0.5e3" and "1,500" read as.
std::vector<std::string> written_sample() {
  std::vector<std::string> texts;
  for (std::int64_t money : locale_sample) texts.push_back(write_balance_text(money));
  texts.push_back(std::to_string(read("0.5e3").value_or(-1)));
  texts.push_back(std::to_string(read("1,500").value_or(-1)));
  return texts;
}

// A comma-decimal, dot-grouping number format like many European locales.
struct comma_decimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(BalanceText, SameBytesUnderACommaDecimalGlobalLocale) {
  const std::vector<std::string> before = written_sample();
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new comma_decimal));
  const std::vector<std::string> during = written_sample();
  std::locale::global(previous);
  EXPECT_EQ(during, before);
}

// A comma-decimal C locale: an installed one, or else one compiled from the
// locale sources into a scratch folder (glibc reads LOCPATH at setlocale).
const char* set_comma_decimal_c_locale(const std::filesystem::path& scratch) {
  const char* installed[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
  for (const char* name : installed)
    if (std::setlocale(LC_ALL, name)) return name;
  std::filesystem::create_directories(scratch);
  const std::string build = "localedef -i de_DE -f UTF-8 '" + (scratch / "de_DE.UTF-8").string() +
                            "' >/dev/null 2>&1";
  if (std::system(build.c_str()) != 0) return nullptr;
  setenv("LOCPATH", scratch.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") ? "de_DE.UTF-8 (compiled)" : nullptr;
}

TEST(BalanceText, SameBytesUnderACommaDecimalCLocale) {
  const std::vector<std::string> before = written_sample();
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* locpath = std::getenv("LOCPATH");
  const std::optional<std::string> previous_locpath =
      locpath ? std::optional<std::string>(locpath) : std::nullopt;
  const std::filesystem::path scratch =
      std::filesystem::path(::testing::TempDir()) / "pelmo-balance-locale";
  const char* chosen = set_comma_decimal_c_locale(scratch);
  if (!chosen) GTEST_SKIP() << "no comma-decimal C locale is installed or can be compiled";
  char printed[32];
  std::snprintf(printed, sizeof printed, "%.1f", 0.5);
  const std::vector<std::string> during = written_sample();
  std::setlocale(LC_ALL, previous.c_str());
  if (previous_locpath) setenv("LOCPATH", previous_locpath->c_str(), 1);
  else unsetenv("LOCPATH");
  std::filesystem::remove_all(scratch);
  EXPECT_STREQ(printed, "0,5") << chosen << " is not comma-decimal";
  EXPECT_EQ(during, before);
}

}  // namespace
}  // namespace pelmo
