/*
 * Walks a fixed list of rows, each tying one or three prize-count indexes to one unlock index, and
 * opens the unlock when any of those counts is 0 or more.
 */
#include "game/data/opening_rule.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace pelmo {
namespace {

struct opening_row {
  std::array<std::size_t, 3> counts;
  // How many of `counts` are used; the rest are zero-filled and would otherwise test gomi[0].
  std::size_t count_entries;
  std::size_t unlock;
};

constexpr std::array<opening_row, 8> opening_rows{{
    {{199}, 1, 1},
    {{194}, 1, 2},
    {{61, 62, 63}, 3, 3},
    {{58, 59, 60}, 3, 4},
    {{198}, 1, 5},
    {{197}, 1, 6},
    {{64, 65, 66}, 3, 7},
    {{196}, 1, 8},
}};

}  // namespace

void apply_opening_rule(std::span<const int> gomi, std::span<int> lomi) {
  for (const opening_row& row : opening_rows) {
    if (row.unlock >= lomi.size()) continue;
    auto counts = std::span(row.counts).first(row.count_entries);
    bool caught = std::any_of(counts.begin(), counts.end(),
                              [&](std::size_t i) { return i < gomi.size() && gomi[i] >= 0; });
    if (caught) lomi[row.unlock] = 1;
  }
}

}  // namespace pelmo
