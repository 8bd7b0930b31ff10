// The prize catalogue: the 66 candy prizes (number, names, price) and the
// nine stage machines' prize lists, built into the program and never stored.
// Each screen that needs part of it fills its own copies when it starts, so
// the tables below are the one source every screen copies from. Everything
// here is immutable; any thread may read it.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmo {

inline constexpr int prize_count = 66;    // prize numbers are 1..66
inline constexpr int stage_count = 9;     // stage numbers are 1..9
inline constexpr int max_stage_slots = 49;  // slots are numbered from 1

struct prize {
  int number;
  std::string_view japanese_name;
  std::string_view english_name;
  int price;  // in coins
};

// All prizes, ordered by number: entry i is prize i + 1.
std::span<const prize> prize_catalogue();

// The prize numbered n, or nullptr when n is not a prize number.
const prize* find_prize(int n);

// The prizes of stage s in slot order (empty for a number that is not a
// stage): the order the stage's prize panel cycles through.
std::span<const int> stage_prizes(int s);

// A screen's own copies, with the fields' names of the screens that hold them.
using price_table = std::array<int, 100>;                 // `price`
using slot_count_table = std::array<int, stage_count + 1>;  // `colmax`
using stage_slot_table =
    std::array<std::array<int, max_stage_slots + 1>, stage_count + 1>;  // `colsuji`

// price[n] = price of prize n; every other entry 0.
void fill_price(price_table& price);
// colmax[s] = number of slots of stage s; entry 0 is 0.
void fill_colmax(slot_count_table& colmax);
// colsuji[s][k] = prize in slot k (from 1) of stage s; every other entry 0.
void fill_colsuji(stage_slot_table& colsuji);

// The text table of the stage screen holds the name of prize n at entry
// 22 + n. Writes entries 23..88 in the chosen language, growing the table
// to 89 entries if it is shorter; other entries are left as they are.
inline constexpr int prize_name_offset = 22;
void fill_prize_names(std::vector<std::string>& honyaku, bool japanese);

}  // namespace pelmo
