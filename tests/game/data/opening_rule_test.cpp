/*
 * Checks the rule that opens stages from the prize counts. apply_opening_rule reads the counts and
 * changes the unlocks in place; a count of -1 means never caught, and 0 or more means caught at
 * some time. The tests start from first-run tables, from tables read back out of their stored
 * text, or from shortened ones. Most compare the whole unlock table, so an opening too many fails
 * as surely as one too few.
 */
#include "game/data/opening_rule.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/data/save_data.h"
#include "game/data/table_text.h"

namespace pelmo {
namespace {

using count_table = std::array<int, prize_count_entries>;
using unlock_table = std::array<int, unlock_entries>;

TEST(OpeningRule, ACaughtLockOpensItsStage) {
  struct row {
    std::size_t count_entry;
    int opened_entry;  // -1: the entry opens nothing
  };
  // Some stages have three lock entries, and one of them is enough: 61, 62 or 63 alone sets unlock
  // entry 3. The -1 rows are neighbours of lock entries and the start of the table, where an
  // off-by-one range would show.
  const row cases[] = {
      {199, 1}, {194, 2}, {61, 3}, {62, 3}, {63, 3}, {58, 4}, {59, 4}, {60, 4},
      {198, 5}, {197, 6}, {64, 7}, {65, 7}, {66, 7}, {196, 8},
      {0, -1},  {1, -1},  {57, -1}, {67, -1}, {193, -1}, {195, -1},
  };
  for (const row& c : cases) {
    for (int caught_value : {0, 1, 5}) {
      count_table gomi = first_run_prize_counts();
      gomi[c.count_entry] = caught_value;
      unlock_table lomi = first_run_unlocks();
      apply_opening_rule(gomi, lomi);
      unlock_table expected = first_run_unlocks();
      if (c.opened_entry >= 0) expected[c.opened_entry] = 1;
      EXPECT_EQ(lomi, expected) << "entry " << c.count_entry << " = " << caught_value;
    }
  }
}

TEST(OpeningRule, NeverCaughtOpensNothingAndNothingIsClosedAgain) {
  count_table gomi = first_run_prize_counts();
  unlock_table lomi = first_run_unlocks();
  apply_opening_rule(gomi, lomi);
  EXPECT_EQ(lomi, first_run_unlocks());

  unlock_table open{};
  open.fill(1);
  // A value other than 0 or 1 shows that the rule leaves an open entry as it is instead of writing
  // 1 over it.
  open[12] = 3;
  unlock_table kept = open;
  apply_opening_rule(gomi, open);
  EXPECT_EQ(open, kept);
}

// The stored "L" may lack an opening that "A" proves: for example when "L"
// was lost and has just been set up again.
TEST(OpeningRule, StoredCountsReopenStagesTheStoredUnlocksLack) {
  count_table stored = first_run_prize_counts();
  stored[199] = 1;
  stored[62] = 0;
  count_table gomi{};
  unlock_table lomi{};
  ASSERT_FALSE(read_prize_counts(write_table_text(stored), gomi).damaged);
  const std::string kaijyo = first_run_unlock_text();
  ASSERT_FALSE(read_unlocks(kaijyo, lomi).damaged);
  apply_opening_rule(gomi, lomi);
  EXPECT_EQ(lomi[0], 1);
  EXPECT_EQ(lomi[1], 1);  // stage 2
  EXPECT_EQ(lomi[2], 0);
  EXPECT_EQ(lomi[3], 1);  // stage 4
  for (std::size_t i = 4; i < lomi.size(); ++i) EXPECT_EQ(lomi[i], 0) << i;
}

TEST(OpeningRule, ShortTablesAreSafe) {
  std::vector<int> gomi(100, -1);
  // Entry 61 lies within the 100 counts and opens entry 3, the last of the four unlocks. Lock
  // entries such as 199 and unlock entries from 4 on do not exist here and must be skipped. Entry
  // 0 stays 0, so the rule does not open the first stage itself.
  gomi[61] = 0;
  std::vector<int> lomi(4, 0);
  apply_opening_rule(gomi, lomi);
  EXPECT_EQ(lomi, (std::vector<int>{0, 0, 0, 1}));
  apply_opening_rule(gomi, std::span<int>{});
}

}  // namespace
}  // namespace pelmo
