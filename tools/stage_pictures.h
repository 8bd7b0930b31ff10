// The picture of each stage machine for the stage carousel: a coin pusher
// cabinet in the stage's colours, its number on the sign and its gimmick in
// the window (a tower to topple, a weight to drop, or both on stage 9).
#pragma once

#include "tools/canvas.h"
#include "tools/text.h"

namespace assets {

inline constexpr int stage_count = 9;
inline constexpr int stage_picture_width = 320;
inline constexpr int stage_picture_height = 400;

canvas draw_stage(int stage, text_painter& text);

}  // namespace assets
