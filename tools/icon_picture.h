// The game's icon: a candy sweet on a striped sugar-pink tile with a gold
// coin, drawn once large and shrunk to each size the desktop's icon theme
// asks for (hicolor), so small sizes are averaged rather than aliased.
#pragma once

#include <array>

#include "tools/canvas.h"

namespace assets {

inline constexpr std::array<int, 8> icon_sizes = {16, 24, 32, 48, 64, 128, 256, 512};

// A square icon of size x size pixels, transparent around the tile.
canvas draw_icon(int size);

}  // namespace assets
