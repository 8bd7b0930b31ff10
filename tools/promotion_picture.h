// The promotion picture of the game that the maker's web server hands out.
#pragma once

#include "tools/canvas.h"
#include "tools/text.h"

namespace assets {

inline constexpr int promotion_width = 512;
inline constexpr int promotion_height = 256;

canvas draw_promotion(text_painter& text);

}  // namespace assets
