#include "tools/icon_picture.h"

#include "tools/drawing_kit.h"
#include "tools/prize_catalogue.h"
#include "tools/prize_pictures.h"
#include "tools/ui_kit.h"

namespace assets {
namespace {

constexpr int master_size = 512;

canvas draw_master() {
  const float S = master_size;
  canvas c(master_size, master_size);
  // The tile leaves a margin, as the desktop's own icons do, for its shadow.
  const shape tile = rounded_rect(S * 0.06f, S * 0.06f, S * 0.88f, S * 0.88f, S * 0.2f);
  drop_shadow(c, tile, 0, S * 0.015f, S * 0.02f, 0.35f);
  fill(c, tile, linear(0, 0, hex(0xff9cc8), S, S, hex(0x8fd0ff)));
  fill(c, tile, stripes(-25, S * 0.11f, 0.5f, with_alpha(white, 0.25f), clear));
  fill(c, outline(tile, S * 0.012f), with_alpha(hex(0x6b3b5a), 0.6f));
  // A large wrapped sweet, the game's first prize, over a gold coin.
  gold_coin(c, S * 0.7f, S * 0.7f, S * 0.16f);
  const float prize = S * 0.62f;
  c.draw_scaled(draw_prize(prize_looks()[0]), S * 0.14f, S * 0.12f, prize, prize);
  return c;
}

}  // namespace

canvas draw_icon(int size) {
  static const canvas master = draw_master();
  if (size == master_size) return master;
  canvas c(size, size);
  c.draw_scaled(master, 0, 0, float(size), float(size));
  return c;
}

}  // namespace assets
