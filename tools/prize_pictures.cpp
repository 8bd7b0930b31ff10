/*
 * Turns a catalogue look into a finished picture: it makes one square canvas and hands it, with
 * the look, to the drawing routine for the look's kind.
 */
#include "tools/prize_pictures.h"

#include "tools/candy_drawings.h"

namespace assets {

canvas draw_prize(const prize_look& look) {
  canvas c(prize_picture_size, prize_picture_size);
  // Each case ends in a break, so at most one routine draws on the canvas. There is no default: a
  // kind without a case gets the canvas back as it was constructed, so a new kind needs its own
  // line here.
  switch (look.kind) {
    case candy_kind::ball_chocolate: draw_ball_chocolate(c, look); break;
    case candy_kind::coin_chocolate: draw_coin_chocolate(c, look); break;
    case candy_kind::wrapped_candy: draw_wrapped_candy(c, look); break;
    case candy_kind::soft_candy: draw_soft_candy(c, look); break;
    case candy_kind::gum: draw_gum(c, look); break;
    case candy_kind::bar: draw_bar(c, look); break;
    case candy_kind::biscuit_chocolate: draw_biscuit_chocolate(c, look); break;
    case candy_kind::yogurt_cup: draw_yogurt_cup(c, look); break;
    case candy_kind::jelly: draw_jelly(c, look); break;
    case candy_kind::sugar_coated_tube: draw_sugar_coated_tube(c, look); break;
    case candy_kind::diced_caramel: draw_diced_caramel(c, look); break;
    case candy_kind::ramune: draw_ramune(c, look); break;
    case candy_kind::gummy: draw_gummy(c, look); break;
    case candy_kind::bottle_gum: draw_bottle_gum(c, look); break;
    case candy_kind::cookie: draw_cookie(c, look); break;
    case candy_kind::dango: draw_dango(c, look); break;
  }
  return c;
}

}  // namespace assets
