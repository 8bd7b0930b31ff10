/*
 * Checks the comma-separated text form of the integer tables from both ends: writing puts a comma
 * after each entry, and reading splits at the commas and parses piece i into entry i. An entry
 * that cannot be read takes the first-run value of the same index and marks the whole read as
 * damaged, while the other entries keep what was stored. The raw pieces are returned as well, and
 * the last test covers the log line and the backup key for damaged text.
 */
#include "game/data/table_text.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/data/save_data.h"

namespace pelmo {
namespace {

std::string repeated(std::string_view piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

TEST(TableText, WritesEveryEntryFollowedByAComma) {
  EXPECT_EQ(write_table_text(std::vector<int>{-1, 0, 3, 12}), "-1,0,3,12,");
  EXPECT_EQ(write_table_text(std::vector<int>{INT_MIN, INT_MAX}), "-2147483648,2147483647,");
  EXPECT_EQ(write_table_text(std::vector<int>{}), "");
  EXPECT_EQ(first_run_prize_count_text(), repeated("-1,", 200));
  // 200 entries of the three characters "-1," make 600.
  EXPECT_EQ(first_run_prize_count_text().size(), 600u);
  EXPECT_EQ(first_run_unlock_text(), "1," + repeated("0,", 19));
  // 20 entries of two characters make 40: an open first stage, then 19 locked ones.
  EXPECT_EQ(first_run_unlock_text().size(), 40u);
}

TEST(TableText, SplitsAtEveryCommaKeepingEmptyPieces) {
  using pieces = std::vector<std::string>;
  EXPECT_EQ(split_table_text("1,2,"), (pieces{"1", "2", ""}));
  EXPECT_EQ(split_table_text(""), (pieces{""}));
  EXPECT_EQ(split_table_text(",,"), (pieces{"", "", ""}));
  EXPECT_EQ(split_table_text(" 4 ,x"), (pieces{" 4 ", "x"}));
}

TEST(TableText, WrittenTableReadsBackExactly) {
  std::array<int, 200> gomi = first_run_prize_counts();
  gomi[1] = 1;
  gomi[17] = 0;
  gomi[66] = 123456;
  gomi[199] = 2;
  gomi[0] = INT_MIN;
  gomi[100] = INT_MAX;
  std::array<int, 200> back{};
  table_text_read read = read_prize_counts(write_table_text(gomi), back);
  EXPECT_FALSE(read.damaged);
  EXPECT_EQ(back, gomi);
  // The comma after entry 199 leaves an empty piece behind it, so 200 entries split into 201
  // pieces.
  ASSERT_EQ(read.pieces.size(), 201u);
  EXPECT_EQ(read.pieces[66], "123456");
  EXPECT_EQ(read.pieces[200], "");
}

TEST(TableText, PiecesBeyondTheTableAreIgnored) {
  std::array<int, 2> t{};
  table_text_read read = read_table_text("5,6,7,", t, std::array{0, 0});
  EXPECT_FALSE(read.damaged);
  EXPECT_EQ(t, (std::array{5, 6}));
  EXPECT_EQ(read.pieces.size(), 4u);
  // A last entry without its comma still reads: only pieces 0..N-1 count.
  EXPECT_FALSE(read_table_text("8,9", t, std::array{0, 0}).damaged);
  EXPECT_EQ(t, (std::array{8, 9}));
}

TEST(TableText, AcceptsWhiteSpaceAndASign) {
  struct piece_case {
    std::string text;
    int value;
  };
  const piece_case cases[] = {
      {" 5 ", 5},  {"+5", 5},         {"-5", -5},          {"\t7\r\n", 7},
      {"007", 7},  {"-0", 0},         {" +12\v", 12},      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
  };
  for (const piece_case& c : cases) {
    // Neither 99 nor the fallback -9 is an expected value, so an entry left untouched or replaced
    // by its default fails the check.
    std::array<int, 1> t{99};
    EXPECT_FALSE(read_table_text(c.text + ",", t, std::array{-9}).damaged) << c.text;
    EXPECT_EQ(t[0], c.value) << c.text;
  }
}

TEST(TableText, DamagedTextKeepsReadableEntriesAndResetsTheRest) {
  const std::array first_run{11, 12, 13, 14};
  struct damaged_case {
    std::string text;
    std::array<int, 4> expected;
  };
  // In "1,2," the pieces are "1", "2" and "": entry 2 is empty and entry 3 has no piece, so they
  // become 13 and 14. One step past either int limit counts as unreadable and is not clamped.
  const damaged_case cases[] = {
      {"", {11, 12, 13, 14}},
      {"HA", {11, 12, 13, 14}},
      {"1,2,", {1, 2, 13, 14}},
      {"1,x,3,4,", {1, 12, 3, 4}},
      {"1,,3,4,", {1, 12, 3, 4}},
      {"1, ,3,4,", {1, 12, 3, 4}},
      {"1,2.5,3,4,", {1, 12, 3, 4}},
      {"1,2,3 4,4,", {1, 2, 13, 4}},
      {"+-1,2,3,4,", {11, 2, 3, 4}},
      {"- 1,2,3,4,", {11, 2, 3, 4}},
      {"1,2,3,2147483648,", {1, 2, 3, 14}},
      {"-2147483649,2,3,4,", {11, 2, 3, 4}},
      {"1,2,3,99999999999999999999,", {1, 2, 3, 14}},
      {"0x1,2,3,4,", {11, 2, 3, 4}},
      {"1;2;3;4;", {11, 12, 13, 14}},
  };
  for (const damaged_case& c : cases) {
    // The old contents must not survive: a -5 left in the result would mean an entry was neither
    // read nor reset.
    std::array<int, 4> t{-5, -5, -5, -5};
    table_text_read read = read_table_text(c.text, t, first_run);
    EXPECT_TRUE(read.damaged) << c.text;
    EXPECT_EQ(t, c.expected) << c.text;
    EXPECT_EQ(read.pieces, split_table_text(c.text)) << c.text;
  }
}

TEST(TableText, DamagedStoredTablesFallBackToTheirFirstRunValues) {
  std::array<int, 200> gomi{};
  EXPECT_TRUE(read_prize_counts("3,0,", gomi).damaged);
  EXPECT_EQ(gomi[0], 3);
  EXPECT_EQ(gomi[1], 0);
  for (std::size_t i = 2; i < gomi.size(); ++i) ASSERT_EQ(gomi[i], -1) << i;

  std::array<int, 20> lomi{};
  lomi.fill(7);
  EXPECT_TRUE(read_unlocks("oops", lomi).damaged);
  EXPECT_EQ(lomi, first_run_unlocks());
  EXPECT_EQ(lomi[0], 1);
  // The pieces are "", "1", "1" and "": entry 0 falls back to its first-run 1, entries 1 and 2 are
  // read, and entry 3 falls back to 0.
  EXPECT_TRUE(read_unlocks(",1,1,", lomi).damaged);
  EXPECT_EQ(lomi[0], 1);
  EXPECT_EQ(lomi[1], 1);
  EXPECT_EQ(lomi[3], 0);
}

TEST(TableText, DamagedTextIsLoggedWithItsBackupKey) {
  EXPECT_EQ(damaged_backup_key(key_prize_counts), "A.damaged");
  EXPECT_EQ(damaged_backup_key(key_unlocks), "L.damaged");
  EXPECT_EQ(damaged_backup_key(key_money), "MONEY.damaged");
  engine::set_log_echo(false);
  // Drops lines logged earlier, so that the count of one below covers this call alone.
  engine::take_log_lines();
  log_damaged_text(key_unlocks);
  std::vector<engine::log_line> lines = engine::take_log_lines();
  // Restored before the ASSERT, which would leave the test early and keep the echo off for later
  // tests.
  engine::set_log_echo(true);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, engine::log_level::error);
  EXPECT_NE(lines[0].text.find("\"L\""), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find("\"L.damaged\""), std::string::npos) << lines[0].text;
}

}  // namespace
}  // namespace pelmo
