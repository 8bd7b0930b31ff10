/*
 * Checks the fixed prize data: the catalogue, the price and name tables made from it, and the slot
 * lists of the stages. filled_tables runs the fill functions once, and stages_listing searches the
 * result backwards, from a prize to its stages. Prizes, stages and slots are numbered from 1 and
 * entry 0 of the number tables holds 0, whereas the catalogue and stage_prizes are indexed from 0,
 * hence the "- 1" in several checks.
 */
#include "game/data/prize_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pelmo {
namespace {

// -7 is no price, slot count or prize number, so an entry that a fill function skips stands out.
struct filled_tables {
  price_table price{};
  slot_count_table colmax{};
  stage_slot_table colsuji{};
  filled_tables() {
    // Start from garbage so that "every other entry 0" is really checked.
    price.fill(-7);
    colmax.fill(-7);
    for (auto& row : colsuji) row.fill(-7);
    fill_price(price);
    fill_colmax(colmax);
    fill_colsuji(colsuji);
  }
};

// Looks only at the slots within the stage's count and stops at the first match, so a stage
// appears once. Stages come out in ascending order, which lets the cases compare whole vectors:
// prize 42 gives {1, 7, 9}.
std::vector<int> stages_listing(const filled_tables& t, int prize_number) {
  std::vector<int> stages;
  for (int s = 1; s <= stage_count; ++s)
    for (int k = 1; k <= t.colmax[s]; ++k)
      if (t.colsuji[s][k] == prize_number) {
        stages.push_back(s);
        break;
      }
  return stages;
}

TEST(PrizeCatalogue, HoldsPrizesOneToSixtySixInOrder) {
  auto all = prize_catalogue();
  ASSERT_EQ(all.size(), 66u);
  for (int n = 1; n <= 66; ++n) {
    EXPECT_EQ(all[n - 1].number, n);
    ASSERT_NE(find_prize(n), nullptr);
    EXPECT_EQ(find_prize(n)->number, n);
    EXPECT_FALSE(all[n - 1].japanese_name.empty());
    EXPECT_FALSE(all[n - 1].english_name.empty());
  }
  // The numbers just outside 1 to 66, and a negative one, must give null and not a neighbouring
  // prize.
  EXPECT_EQ(find_prize(0), nullptr);
  EXPECT_EQ(find_prize(67), nullptr);
  EXPECT_EQ(find_prize(-1), nullptr);
}

TEST(PrizeCatalogue, PricesFollowTheRanges) {
  struct range {
    int first, last, price;
  };
  // The ranges join without gaps from 1 to 66, so each prize's price is checked.
  const range ranges[] = {{1, 3, 20},   {4, 6, 15},   {7, 12, 30},  {13, 24, 25},
                          {25, 42, 20}, {43, 48, 60}, {49, 51, 30}, {52, 54, 50},
                          {55, 57, 35}, {58, 63, 250}, {64, 66, 60}};
  filled_tables t;
  for (const range& r : ranges)
    for (int n = r.first; n <= r.last; ++n) EXPECT_EQ(t.price[n], r.price) << "prize " << n;
  EXPECT_EQ(t.price[0], 0);
  // The fill must clear the entries past the last prize too, or they would still hold -7.
  for (int n = 67; n < 100; ++n) EXPECT_EQ(t.price[n], 0) << "entry " << n;
}

TEST(PrizeCatalogue, NamesAreShownCharacterForCharacter) {
  struct named {
    int number;
    std::string_view japanese, english;
  };
  const named cases[] = {
      {1, "ミルクボールチョコ", "milk ball chocolate"},
      {17, "マンゴーソフトキャンディ", "mango soft Candy"},
      {18, "レモンソフトキャンディ", "lemon soft Candy"},
      {27, "きなこチョコ", "soybean chocolate"},
      {43, "糖衣粒チョコレート", "sugar coated chocolate"},
      {54, "グレープラムネ", "grape rumune"},
      {62, "バニラチョコクッキー", "vanilla chocolate cookie"},
      {66, "ビターチョコダンゴ", "Bitter chocolate dango"},
  };
  // One vector is too short and one is longer than needed. The short one must grow to 89 entries,
  // since prize 66 goes to 22 + 66 = 88; the long one must keep its size.
  std::vector<std::string> ja(5, "keep"), en(200, "keep");
  fill_prize_names(ja, true);
  fill_prize_names(en, false);
  ASSERT_EQ(ja.size(), 89u);
  ASSERT_EQ(en.size(), 200u);
  for (const named& c : cases) {
    EXPECT_EQ(find_prize(c.number)->japanese_name, c.japanese);
    EXPECT_EQ(find_prize(c.number)->english_name, c.english);
    EXPECT_EQ(ja[22 + c.number], c.japanese);
    EXPECT_EQ(en[22 + c.number], c.english);
  }
  EXPECT_EQ(ja[4], "keep");
  // Entry 22 lies just before the first name. In the short vector it was created by the growth and
  // is empty; in the long one it already existed and is left untouched, like entry 89 just after
  // the last name.
  EXPECT_EQ(ja[22], "");
  EXPECT_EQ(en[22], "keep");
  EXPECT_EQ(en[89], "keep");
}

TEST(StageLists, SlotCountsPerStage) {
  filled_tables t;
  const int expected[] = {0, 15, 18, 15, 15, 12, 18, 15, 15, 45};
  for (int s = 0; s <= 9; ++s) EXPECT_EQ(t.colmax[s], expected[s]) << "stage " << s;
  // The search skips entry 0, whose 0 would otherwise be the minimum. The smallest real count is
  // stage 5's 12.
  EXPECT_EQ(*std::min_element(t.colmax.begin() + 1, t.colmax.end()), t.colmax[5]);
}

TEST(StageLists, SlotsHoldPrizesInOrderAndNothingElse) {
  filled_tables t;
  // The last stage runs in step with the prize numbers up to slot 42, then jumps: slots 43 to 45
  // hold prizes 49 to 51.
  EXPECT_EQ(t.colsuji[9][42], 42);
  EXPECT_EQ(t.colsuji[9][43], 49);
  EXPECT_EQ(t.colsuji[9][44], 50);
  EXPECT_EQ(t.colsuji[9][45], 51);
  const std::vector<int> stage1 = {1, 2, 3, 4, 5, 6, 49, 50, 51, 40, 41, 42, 52, 53, 54};
  const std::vector<int> stage8 = {7, 8, 9, 34, 35, 36, 49, 50, 51, 19, 20, 21, 22, 23, 24};
  // Slots 1 to 15, as the end iterator is exclusive. That is the full list for stages 1 and 8,
  // which both have 15 slots.
  EXPECT_EQ(std::vector<int>(t.colsuji[1].begin() + 1, t.colsuji[1].begin() + 16), stage1);
  EXPECT_EQ(std::vector<int>(t.colsuji[8].begin() + 1, t.colsuji[8].begin() + 16), stage8);
  for (int s = 0; s <= 9; ++s) {
    EXPECT_EQ(t.colsuji[s][0], 0);
    for (int k = 1; k <= 49; ++k) {
      // Slots beyond the stage's count, and the whole of row 0, must have been set to 0; code that
      // runs past the count then finds no prize number.
      bool used = s >= 1 && k <= t.colmax[s];
      if (used) {
        EXPECT_EQ(t.colsuji[s][k], stage_prizes(s)[k - 1]);
        EXPECT_NE(find_prize(t.colsuji[s][k]), nullptr) << s << "," << k;
      } else {
        EXPECT_EQ(t.colsuji[s][k], 0) << s << "," << k;
      }
    }
  }
  // 0 and 10 lie just outside the stage numbers and give an empty list.
  EXPECT_TRUE(stage_prizes(0).empty());
  EXPECT_TRUE(stage_prizes(10).empty());
}

TEST(StageLists, WhichStagesListAPrize) {
  filled_tables t;
  struct listed {
    int prize;
    std::vector<int> stages;
  };
  const listed cases[] = {{58, {4}}, {61, {3}}, {64, {7}}, {43, {6}}, {42, {1, 7, 9}},
                          {49, {1, 5, 8, 9}}, {55, {2}}, {52, {1}}};
  for (const listed& c : cases) EXPECT_EQ(stages_listing(t, c.prize), c.stages) << "prize " << c.prize;
  EXPECT_EQ(t.price[58], 250);
  // No prize may be left out of all stages, as a player could then never meet it.
  for (int n = 1; n <= 66; ++n) EXPECT_FALSE(stages_listing(t, n).empty()) << "prize " << n;
}

}  // namespace
}  // namespace pelmo
