/*
 * Paints the promotion picture from back to front: gradient, stripes, prizes, title, then the
 * button and its label. Each layer goes over the ones before, so the order of the calls matters.
 */
#include "tools/promotion_picture.h"

#include "tools/drawing_kit.h"
#include "tools/prize_catalogue.h"
#include "tools/prize_pictures.h"
#include "tools/ui_kit.h"

namespace assets {

canvas draw_promotion(text_painter& text) {
  const float W = promotion_width, H = promotion_height;
  canvas c(promotion_width, promotion_height);
  fill(c, rounded_rect(0, 0, W, H, 0), linear(0, 0, hex(0xffd1e6), W, H, hex(0xc9e8ff)));
  fill(c, rounded_rect(0, 0, W, H, 0), stripes(-25, 48, 0.5f, with_alpha(white, 0.3f), clear));
  // A heap of prizes along the bottom, as if just pushed over the ledge.
  const int heap[] = {7, 1, 43, 55, 26, 37, 61, 64, 52, 4};
  for (int i = 0; i < 10; ++i) {
    float size = i % 2 ? 96 : 110;
    // The 54 pixel step is less than either size, so neighbours overlap. The bottoms fall at 248,
    // 258 and 268 in turn, around the canvas edge at 256.
    float x = -20 + i * 54.0f, y = H - size + (i % 3) * 10 - 8;
    c.draw_scaled(draw_prize(prize_looks()[heap[i] - 1]), x, y, size, size);
  }
  title_lettering(text, c, "ペルモ", 60, 6, W - 120, 108, 100);
  pill_button(c, 96, 118, W - 192, 40, hex(0x2f8ee0));
  button_label(text, c, "Pelmo  お菓子のプッシャーゲーム", 110, 120, W - 220, 32, hex(0x2f8ee0),
               24);
  return c;
}

}  // namespace assets
