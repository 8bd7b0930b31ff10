// Pieces of the game's interface look: glossy pill and round buttons, arrow
// and padlock shapes, and the outlined lettering used on them. Shared by the
// interface sprites, the stage pictures and the promotion picture.
#pragma once

#include <string_view>

#include "tools/shapes.h"
#include "tools/text.h"

namespace assets {

// A glossy button filling the box (fully rounded ends when radius < 0).
void pill_button(canvas& c, float x, float y, float w, float h, color base, float radius = -1);
void round_button(canvas& c, float cx, float cy, float r, color base);

// White lettering with a dark outline in the button's colour, centred in the box.
void button_label(text_painter& text, canvas& c, std::string_view words, float x, float y, float w,
                  float h, color base, int max_size);

// The game's title lettering: candy-gradient letters with a white rim over a
// deep shadow, as large as fits the box (up to max_size).
void title_lettering(text_painter& text, canvas& c, std::string_view words, float x, float y,
                     float w, float h, int max_size);

// An arrow pointing right (or left) with its tip at (tip_x, cy).
shape arrow(float tip_x, float cy, float length, float thickness, bool left);
// A curved arrow turning around (cx, cy), clockwise unless counter is set.
shape turn_arrow(float cx, float cy, float r, float thickness, bool counter);
// A padlock standing in the box, shackle open when unlocked.
void padlock(canvas& c, float x, float y, float w, float h, bool unlocked);
// A gold coin with an embossed star.
void gold_coin(canvas& c, float cx, float cy, float r);

}  // namespace assets
