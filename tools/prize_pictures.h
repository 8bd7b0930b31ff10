// The picture of each prize, by its look in the catalogue.
#pragma once

#include "tools/canvas.h"
#include "tools/prize_catalogue.h"

namespace assets {

inline constexpr int prize_picture_size = 256;

canvas draw_prize(const prize_look& look);

}  // namespace assets
