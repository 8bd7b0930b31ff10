// What each of the 66 prizes looks like: its kind of candy and its flavour's
// colours. The numbering is the game's prize numbering; the atlas names each
// prize's picture by the decimal text of its number.
#pragma once

#include <array>

#include "tools/color.h"

namespace assets {

enum class candy_kind {
  ball_chocolate,
  coin_chocolate,
  wrapped_candy,
  soft_candy,
  gum,
  bar,
  biscuit_chocolate,
  yogurt_cup,
  jelly,
  sugar_coated_tube,
  diced_caramel,
  ramune,
  gummy,
  bottle_gum,
  cookie,
  dango,
};

struct prize_look {
  int number;
  candy_kind kind;
  color flavour;         // the candy itself: chocolate, jelly, wrapper print
  color accent;          // foil, package or decoration that goes with the flavour
  bool rainbow = false;  // a mix of brightly coloured pieces
};

inline constexpr int prize_count = 66;

const std::array<prize_look, prize_count>& prize_looks();

}  // namespace assets
