// One drawing per kind of candy, each into a 256x256 transparent canvas in
// the prize's own colours. prize_pictures.cpp picks the drawing by kind.
#pragma once

#include "tools/canvas.h"
#include "tools/prize_catalogue.h"

namespace assets {

void draw_ball_chocolate(canvas& c, const prize_look& p);
void draw_coin_chocolate(canvas& c, const prize_look& p);
void draw_bar(canvas& c, const prize_look& p);
void draw_biscuit_chocolate(canvas& c, const prize_look& p);
void draw_cookie(canvas& c, const prize_look& p);
void draw_dango(canvas& c, const prize_look& p);

void draw_wrapped_candy(canvas& c, const prize_look& p);
void draw_soft_candy(canvas& c, const prize_look& p);
void draw_gum(canvas& c, const prize_look& p);
void draw_gummy(canvas& c, const prize_look& p);
void draw_diced_caramel(canvas& c, const prize_look& p);

void draw_yogurt_cup(canvas& c, const prize_look& p);
void draw_jelly(canvas& c, const prize_look& p);
void draw_sugar_coated_tube(canvas& c, const prize_look& p);
void draw_ramune(canvas& c, const prize_look& p);
void draw_bottle_gum(canvas& c, const prize_look& p);

}  // namespace assets
