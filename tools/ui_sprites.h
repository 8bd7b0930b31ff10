// The interface sprites of the atlas: the localised ones, each drawn twice
// with its words in Japanese ("_jp") and in English ("_en"), and the plain
// pieces the screens are built from.
#pragma once

#include <vector>

#include "tools/named_picture.h"
#include "tools/text.h"

namespace assets {

std::vector<named_picture> draw_localised_sprites(text_painter& text);
std::vector<named_picture> draw_plain_ui_sprites();
// The card shown in place of a prize that was never caught.
canvas draw_hatena(text_painter& text);

}  // namespace assets
