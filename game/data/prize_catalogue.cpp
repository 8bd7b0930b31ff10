/*
 * Holds two constant tables, the prizes and each stage's runs of prize numbers, and expands the
 * runs into flat slot lists at compile time. The lookups return views or pointers into these
 * constants, which last as long as the program, while the fill functions copy them into a screen's
 * own tables. Prizes, stages and slots count from 1 but the constant arrays start at 0, so lookups
 * subtract 1 and the filled tables leave entry 0 unused.
 */
#include "game/data/prize_catalogue.h"

#include <algorithm>

namespace pelmo {
namespace {

// Row order matters: find_prize goes by position, so prize n has to stand in row n - 1. The price
// and name fills go by the number field instead.
constexpr std::array<prize, prize_count> catalogue{{
    {1, "ミルクボールチョコ", "milk ball chocolate", 20},
    {2, "ホワイトボールチョコ", "white ball chocolate", 20},
    {3, "イチゴボールチョコ", "strawberry ball chocolate", 20},
    {4, "ミルクコインチョコ", "milk coin chocolate", 15},
    {5, "ホワイトコインチョコ", "white coin chocolate", 15},
    {6, "イチゴコインチョコ", "strawberry coin chocolate", 15},
    {7, "ストロベリーキャンディ", "strawberry candy", 30},
    {8, "ブルーベリーキャンディ", "blueberry candy", 30},
    {9, "マスカットキャンディ", "muscat candy", 30},
    {10, "オレンジキャンディ", "orange candy", 30},
    {11, "ラムネキャンディ", "ramune candy", 30},
    {12, "コーラキャンディ", "cola candy", 30},
    {13, "ソーダソフトキャンディ", "soda soft candy", 25},
    {14, "グレープソフトキャンディ", "grape soft candy", 25},
    {15, "アップルソフトキャンディ", "apple soft candy", 25},
    {16, "コーラソフトキャンディ", "cola soft candy", 25},
    {17, "マンゴーソフトキャンディ", "mango soft Candy", 25},
    {18, "レモンソフトキャンディ", "lemon soft Candy", 25},
    {19, "ラズベリーガム", "raspberry gum", 25},
    {20, "ブルーベリーガム", "blueberry gum", 25},
    {21, "オレンジガム", "orange gum", 25},
    {22, "りんごガム", "apple gum", 25},
    {23, "メロンガム", "melon gum", 25},
    {24, "ピーチガム", "peach gum", 25},
    {25, "キャラメルチョコ", "caramel chocolate", 20},
    {26, "ミルクチョコ", "milk chocolate", 20},
    {27, "きなこチョコ", "soybean chocolate", 20},
    {28, "イチゴビスケットチョコ", "strawberry cookie chocolate", 20},
    {29, "ミルクビスケットチョコ", "milk cookie chocolate", 20},
    {30, "バナナビスケットチョコ", "banana cookie chocolate", 20},
    {31, "ヨーグルト赤色", "yogurt red", 20},
    {32, "ヨーグルト青色", "yogurt blue", 20},
    {33, "ヨーグルト紫色", "yogurt purple", 20},
    {34, "ヨーグルトピンク色", "yogurt pink", 20},
    {35, "ヨーグルト黄色", "yogurt yellow", 20},
    {36, "ヨーグルト緑色", "yogurt green", 20},
    {37, "ぶどうゼリー", "grape jelly", 20},
    {38, "リンゴゼリー", "apple jelly", 20},
    {39, "青りんごゼリー", "green apple jelly", 20},
    {40, "オレンジゼリー", "orange jelly", 20},
    {41, "ピーチゼリー", "peach jelly", 20},
    {42, "パイナップルゼリー", "pineapple jelly", 20},
    {43, "糖衣粒チョコレート", "sugar coated chocolate", 60},
    {44, "糖衣粒グミ", "sugar coated gummy", 60},
    {45, "ミニチョコレート", "mini chocolate", 60},
    {46, "糖衣レモンラムネ", "sugar coated lemon ramune", 60},
    {47, "糖衣ヨーグルトラムネ", "sugar coated yogurt ramune", 60},
    {48, "ミニイチゴチョコレート", "mini strawberry chocolate", 60},
    {49, "ミルクダイスキャラメル", "milk diced caramel", 30},
    {50, "ホワイトダイスキャラメル", "white diced caramel", 30},
    {51, "ビターダイスキャラメル", "bitter diced caramel", 30},
    {52, "コーララムネ", "cola ramune", 50},
    {53, "ソーダラムネ", "soda ramune", 50},
    {54, "グレープラムネ", "grape rumune", 50},
    {55, "ぶどうグミキャンディ", "grape gummy candy", 35},
    {56, "ソーダグミキャンディ", "soda gummy candy", 35},
    {57, "コーラグミキャンディ", "cola gummy candy", 35},
    {58, "ライムボトルガム", "lime bottle gum", 250},
    {59, "グレープボトルガム", "grape bottle gum", 250},
    {60, "ミントボトルガム", "mint bottle gum", 250},
    {61, "ミルクチョコクッキー", "milk chocolate cookies", 250},
    {62, "バニラチョコクッキー", "vanilla chocolate cookie", 250},
    {63, "イチゴチョコクッキー", "strawberry chocolate cookie", 250},
    {64, "ミルクチョコダンゴ", "milk chocolate dango", 60},
    {65, "イチゴチョコダンゴ", "strawberry chocolate dango", 60},
    {66, "ビターチョコダンゴ", "Bitter chocolate dango", 60},
}};

// A stage's list as the designers write it: runs of ascending prize numbers.
struct run {
  int first, last;
};

// A stage with fewer than four runs leaves the others as {0, 0}. run_count keeps the expansion
// away from them, as each would add a prize 0.
struct stage_runs {
  std::array<run, 4> runs;
  int run_count;
};

// Slots follow the order of the runs, not of the prize numbers. Stage 1 gives 1 to 6, 49 to 51, 40
// to 42, then 52 to 54: slot 7 is prize 49, and there are 15 slots.
constexpr std::array<stage_runs, stage_count> stage_lists{{
    {{{{1, 6}, {49, 51}, {40, 42}, {52, 54}}}, 4},
    {{{{7, 18}, {25, 27}, {55, 57}}}, 3},
    {{{{13, 18}, {25, 30}, {61, 63}}}, 3},
    {{{{31, 36}, {19, 24}, {58, 60}}}, 3},
    {{{{25, 30}, {1, 3}, {49, 51}}}, 3},
    {{{{13, 24}, {43, 48}}}, 2},
    {{{{37, 42}, {1, 6}, {64, 66}}}, 3},
    {{{{7, 9}, {34, 36}, {49, 51}, {19, 24}}}, 4},
    {{{{1, 42}, {49, 51}}}, 2},
}};

// Every stage's prizes in slot order, expanded once at compile time.
struct expanded_lists {
  // Entries past a stage's size stay 0, which is not a prize number.
  std::array<std::array<int, max_stage_slots>, stage_count> prizes{};
  std::array<int, stage_count> sizes{};
};

// k carries on from one run to the next within a stage, so its last value is the slot count.
// Because the result initialises a constexpr, a stage whose runs exceed max_stage_slots fails to
// compile instead of writing past its row.
constexpr expanded_lists expand() {
  expanded_lists out;
  for (int s = 0; s < stage_count; ++s) {
    int k = 0;
    for (int r = 0; r < stage_lists[s].run_count; ++r)
      for (int n = stage_lists[s].runs[r].first; n <= stage_lists[s].runs[r].last; ++n)
        out.prizes[s][k++] = n;
    out.sizes[s] = k;
  }
  return out;
}

constexpr expanded_lists lists = expand();

}  // namespace

std::span<const prize> prize_catalogue() { return catalogue; }

// Prize 1 is at index 0 and prize 66 at index 65; the range check comes first because 0 or 67
// would index outside the array.
const prize* find_prize(int n) {
  if (n < 1 || n > prize_count) return nullptr;
  return &catalogue[n - 1];
}

// The view is cut to the stage's own size, so callers never meet the zero padding. Stage 6, for
// example, gives 12 + 6 = 18 prizes.
std::span<const int> stage_prizes(int s) {
  if (s < 1 || s > stage_count) return {};
  return std::span<const int>(lists.prizes[s - 1]).first(lists.sizes[s - 1]);
}

// The table has 100 entries for 66 prizes; clearing it first makes entry 0 and entries 67 to 99
// read as 0 even when it held other values.
void fill_price(price_table& price) {
  price.fill(0);
  for (const prize& p : catalogue) price[p.number] = p.price;
}

void fill_colmax(slot_count_table& colmax) {
  colmax.fill(0);
  for (int s = 1; s <= stage_count; ++s) colmax[s] = static_cast<int>(stage_prizes(s).size());
}

// Copying starts one past the row's beginning so that slot 1 lands at index 1. Rows are one entry
// longer than max_stage_slots, which leaves room for a full list.
void fill_colsuji(stage_slot_table& colsuji) {
  for (auto& row : colsuji) row.fill(0);
  for (int s = 1; s <= stage_count; ++s) {
    std::span<const int> slots = stage_prizes(s);
    std::copy(slots.begin(), slots.end(), colsuji[s].begin() + 1);
  }
}

// The table only ever grows here, so texts beyond the prize names survive. Each name is copied
// into the table's own string, and a second call in the other language overwrites all 66.
void fill_prize_names(std::vector<std::string>& honyaku, bool japanese) {
  const std::size_t needed = prize_name_offset + prize_count + 1;
  if (honyaku.size() < needed) honyaku.resize(needed);
  for (const prize& p : catalogue)
    honyaku[prize_name_offset + p.number] = japanese ? p.japanese_name : p.english_name;
}

}  // namespace pelmo
