#include "game/data/balance_text.h"

#include <gtest/gtest.h>

#include <bit>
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

TEST(BalanceText, Writes) {
  struct written {
    float money;
    std::string text;
  };
  const written cases[] = {
      {1500, "1500"},         {9999999, "9999999"},   {0, "0"},
      {-0.0f, "0"},           {100, "100"},           {1000000, "1000000"},
      {-20, "-20"},           {-9999999, "-9999999"}, {12345678, "12345678"},
      {16777216, "16777216"}, {10000000, "1e+07"},    {1e10f, "1e+10"},
  };
  for (const written& c : cases) EXPECT_EQ(write_balance_text(c.money), c.text) << c.money;
}

TEST(BalanceText, Reads) {
  struct read {
    std::string text;
    float money;
  };
  const read cases[] = {
      {"1500", 1500},
      {" 1500 ", 1500},
      {"\t42\r\n", 42},
      {"+5", 5},
      {"-5", -5},
      {"1.234568E+07", 12345680},
      {"1.234568e+07", 12345680},
      {"1e3", 1000},
      {"1E-1", 0.1f},
      {"1,234", 1234},
      {"1,234,567.5", 1234567.5f},
      {"-1,000", -1000},
      {"1.", 1},
      {".5", 0.5f},
      {"12345678", 12345678},
      {"16777216", 16777216},
      {"9999999", 9999999},
  };
  for (const read& c : cases) {
    std::optional<float> money = read_balance_text(c.text);
    ASSERT_TRUE(money.has_value()) << c.text;
    EXPECT_EQ(*money, c.money) << c.text;
  }
}

TEST(BalanceText, RejectsWhatIsNotANumber) {
  const char* cases[] = {"",     "   ",  "abc",  "1.2.3", "nan",  "NaN",   "inf",  "-inf",
                         "infinity", "1e",   "e5",   "0x10",  "1 2",  "--1",   "+-1",  ".",
                         "-",    ",5",   "1.5,0", "1e3,", "1e+",  "1e39",  "-1e39", "1500x",
                         "１５００", "1_000"};
  for (const char* text : cases) EXPECT_EQ(read_balance_text(text), std::nullopt) << text;
}

// Every whole balance a player can reach without rounding, and then a sweep
// of the (all whole) floats above, is stored and read back as itself; below
// 10,000,000 the text is the plain decimal digits of the integer.
TEST(BalanceText, EveryBalanceReadsBackAsItself) {
  constexpr int limit = 1 << 24;
  for (int n = 0; n <= limit; ++n) {
    const float money = static_cast<float>(n);
    const std::string text = write_balance_text(money);
    if (n < 10000000 && text != std::to_string(n)) FAIL() << n << " written as " << text;
    std::optional<float> back = read_balance_text(text);
    if (!back || *back != money) FAIL() << n << " written as " << text;
    if (n % 7 == 0 && read_balance_text(write_balance_text(-money)) != -money) FAIL() << -n;
  }
  const std::uint32_t from = std::bit_cast<std::uint32_t>(static_cast<float>(limit));
  const std::uint32_t to = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::max());
  for (std::uint64_t bits = from; bits <= to; bits += 4099) {
    const float money = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    const std::string text = write_balance_text(money);
    std::optional<float> back = read_balance_text(text);
    if (!back || *back != money) FAIL() << money << " written as " << text;
  }
  EXPECT_EQ(read_balance_text(write_balance_text(std::numeric_limits<float>::max())),
            std::numeric_limits<float>::max());
}

const float locale_sample[] = {1500, 9999999, -20, 12345678, 16777216, 1e10f, 0.5f};

std::vector<std::string> written_sample() {
  std::vector<std::string> texts;
  for (float money : locale_sample) texts.push_back(write_balance_text(money));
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
  std::optional<float> half = read_balance_text("0.5");
  std::locale::global(previous);
  EXPECT_EQ(during, before);
  EXPECT_EQ(half, 0.5f);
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
  std::optional<float> half = read_balance_text("0.5");
  std::setlocale(LC_ALL, previous.c_str());
  if (previous_locpath) setenv("LOCPATH", previous_locpath->c_str(), 1);
  else unsetenv("LOCPATH");
  std::filesystem::remove_all(scratch);
  EXPECT_STREQ(printed, "0,5") << chosen << " is not comma-decimal";
  EXPECT_EQ(during, before);
  EXPECT_EQ(half, 0.5f);
}

}  // namespace
}  // namespace pelmo
