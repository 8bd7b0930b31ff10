/*
 * Paints a 320 by 400 picture of a coin pusher cabinet for a given stage number. draw_stage picks
 * one row of the schemes table and paints from back to front: card, cabinet, sign, window, coins,
 * gimmick, prizes, glare and controls. Later steps cover earlier ones, so the order of the calls
 * is part of the picture. The helpers tower, weight and coin_bed paint straight onto the canvas
 * they are given and keep no state.
 */
#include "tools/stage_pictures.h"

#include <array>
#include <cmath>
#include <string>

#include "tools/drawing_kit.h"
#include "tools/prize_catalogue.h"
#include "tools/prize_pictures.h"
#include "tools/ui_kit.h"

namespace assets {

namespace {

enum class gimmick { tower, weight, both };

struct stage_scheme {
  color body;
  color trim;
  color backdrop;
  gimmick kind;
  // These count from 1, and draw_stage subtracts 1 to index prize_looks(), so 0 is not a usable
  // value.
  int prizes[3];  // prize numbers shown on the coin bed
};

// Row 0 belongs to stage 1. The array takes its length from stage_count and rows left out would be
// zero-filled, giving prize number 0, so raising stage_count calls for a new row too.
const std::array<stage_scheme, stage_count> schemes{{
    {hex(0xf06ba8), hex(0xffe08a), hex(0xffe3ef), gimmick::tower, {1, 49, 52}},
    {hex(0x3d9be9), hex(0xfff4c2), hex(0xdceeff), gimmick::tower, {7, 13, 55}},
    {hex(0x3fbf7f), hex(0xfff0a0), hex(0xdaf5e6), gimmick::weight, {25, 61, 16}},
    {hex(0xff8a2a), hex(0xfff7d6), hex(0xffe8d2), gimmick::weight, {31, 19, 58}},
    {hex(0x8e5bd8), hex(0xffd6f0), hex(0xeee2ff), gimmick::weight, {28, 2, 50}},
    {hex(0xe53945), hex(0xffe08a), hex(0xffdfe0), gimmick::tower, {13, 43, 21}},
    {hex(0xf2c230), hex(0xff6b9a), hex(0xfff5cf), gimmick::tower, {37, 4, 64}},
    {hex(0x23b5b0), hex(0xffe3f0), hex(0xd6f6f4), gimmick::tower, {8, 34, 22}},
    {hex(0x2d2f6e), hex(0xffc93c), hex(0xe6e3ff), gimmick::both, {1, 26, 40}},
}};

// Stacks blocks upwards from bottom, each 0.8 * block high. With a block of 26 and 5 levels the
// stack is 104 high, which fits between the window top at 118 and the foot at 230.
void tower(canvas& c, float cx, float bottom, float block, int levels) {
  constexpr color blocks[] = {hex(0xff6b9a), hex(0xffd54a), hex(0x5dc8f0), hex(0x8bd450)};
  for (int i = 0; i < levels; ++i) {
    float y = bottom - (i + 1) * block * 0.8f;
    // Each level is 5 % of block narrower than the one below: 33.8, 32.5, 31.2 and so on for a
    // block of 26.
    float w = block * (1.3f - 0.05f * i);
    color col = blocks[i % 4];
    fill_outlined(c, rounded_rect(cx - w / 2, y, w, block * 0.8f, 4),
                  lit(y, y + block, col, 0.3f, 0.2f), shade(col, -0.5f), 2);
  }
}

void weight(canvas& c, float cx, float bottom, float size) {
  color iron = hex(0x5c6470);
  // The ring goes first so that the body hides its lowest part: it reaches down to 0.83 * size
  // above bottom, while the body starts at 0.85 * size.
  fill(c, outline(circle(cx, bottom - size * 1.05f, size * 0.22f), size * 0.1f),
       shade(iron, -0.2f));
  shape body = polygon({{cx - size * 0.38f, bottom - size * 0.85f},
                        {cx + size * 0.38f, bottom - size * 0.85f},
                        {cx + size * 0.58f, bottom},
                        {cx - size * 0.58f, bottom}});
  fill_outlined(c, body, lit(bottom - size, bottom, iron, 0.35f, 0.3f), hex(0x22262c), 2.5f);
  fill(c, rounded_rect(cx - size * 0.3f, bottom - size * 0.55f, size * 0.6f, size * 0.22f, 3),
       hex(0xffd54a));
}

void coin_bed(canvas& c, float x, float y, float w, float h) {
  // Rows of coins lying flat, seen slightly from above.
  for (int row = 0; row < 4; ++row) {
    float cy = y + h * (0.2f + 0.22f * row);
    float r = 10 + row * 1.5f;
    // Odd rows start one radius further right, so their coins sit between those of the row behind.
    // The step of 2.1 radii leaves a small gap between neighbours.
    for (float cx = x + r + (row % 2) * r; cx < x + w - r; cx += r * 2.1f) {
      fill_outlined(c, ellipse(cx, cy, r, r * 0.45f),
                    radial(cx - 3, cy - 2, r, hex(0xffe38a), hex(0xd9a21b)), hex(0x9b6f12), 1.2f);
    }
  }
}

}  // namespace

canvas draw_stage(int stage, text_painter& text) {
  // Stages count from 1 and wrap round: stage 9 takes row 8 and stage 10 takes row 0 again. The
  // number must be at least 1, because 0 would give index -1.
  const stage_scheme& s = schemes[(stage - 1) % stage_count];
  const float W = stage_picture_width, H = stage_picture_height;
  canvas c(stage_picture_width, stage_picture_height);
  shape card = rounded_rect(0, 0, W, H, 28);
  fill(c, card, linear(0, 0, shade(s.backdrop, 0.4f), 0, H, s.backdrop));
  fill(c, intersect(card, rounded_rect(0, 0, W, H, 28)),
       stripes(-30, 40, 0.5f, with_alpha(white, 0.25f), clear));
  bool big = s.kind == gimmick::both;
  // Two gimmicks side by side need more room, so the cabinet grows from 240 to 284 wide and the
  // window from 204 to 248.
  float body_x = big ? 18 : 40, body_w = W - 2 * body_x;
  // Cabinet body with its sign on top.
  ground_shadow(c, W / 2, H - 16, body_w * 0.55f, 10);
  shape body = rounded_rect(body_x, 88, body_w, H - 108, 20);
  fill_outlined(c, body, lit(88, H - 20, s.body, 0.25f, 0.3f), shade(s.body, -0.55f), 4);
  // The sign spans 20 to 104 and the body starts at 88, so drawing the sign second makes it
  // overlap the cabinet's top edge.
  shape sign = rounded_rect(body_x + 12, 20, body_w - 24, 84, 22);
  fill_outlined(c, sign, lit(20, 104, s.trim, 0.2f, 0.15f), shade(s.body, -0.55f), 4);
  for (float lx = body_x + 30; lx < body_x + body_w - 20; lx += 26) {
    fill(c, circle(lx, 30, 5), radial(lx - 1, 29, 6, white, shade(s.trim, -0.1f)));
    fill(c, circle(lx, 94, 5), radial(lx - 1, 93, 6, white, shade(s.trim, -0.1f)));
  }
  text_style number;
  number.fill = solid(s.body);
  number.outline = 5;
  number.outline_color = white;
  number.bold = true;
  text.draw_centred(c, std::to_string(stage), W / 2 - 70, 26, 140, 74, 84, number);
  // The window: the back wall, the pusher plate, the coin bed and prizes.
  float wx = body_x + 18, wy = 118, ww = body_w - 36, wh = 170;
  shape window = rounded_rect(wx, wy, ww, wh, 14);
  fill(c, window, linear(0, wy, hex(0x3a4660), 0, wy + wh, hex(0x7d8db0)));
  fill(c, intersect(window, rounded_rect(wx, wy + 40, ww, 30, 0)),
       lit(wy + 40, wy + 70, hex(0xd8dee8), 0.3f, 0.3f));
  coin_bed(c, wx + 4, wy + 74, ww - 8, wh - 78);
  // A lone gimmick stands in the middle of the window; a pair shares it at 30 % and 70 % of the
  // width.
  if (s.kind == gimmick::tower || big)
    tower(c, big ? wx + ww * 0.3f : wx + ww / 2, wy + 112, 26, 5);
  if (s.kind == gimmick::weight || big) weight(c, big ? wx + ww * 0.7f : wx + ww / 2, wy + 110, 60);
  const float prize_x[] = {0.18f, 0.5f, 0.82f};
  for (int i = 0; i < 3; ++i) {
    canvas prize = draw_prize(prize_looks()[s.prizes[i] - 1]);
    float size = big ? 58 : 52;
    // The x fractions mark prize centres, hence the half size taken off. The prizes stand 4 pixels
    // above the window's bottom edge.
    c.draw_scaled(prize, wx + ww * prize_x[i] - size / 2, wy + wh - size - 4, size, size);
  }
  // The glare lies over everything behind the glass, and the intersection keeps it inside the
  // rounded corners.
  fill(c,
       intersect(
           window,
           polygon(
               {{wx, wy + wh * 0.6f}, {wx + ww * 0.5f, wy}, {wx + ww * 0.7f, wy}, {wx, wy + wh}})),
       with_alpha(white, 0.16f));
  fill(c, outline(window, 4), shade(s.body, -0.55f));
  // The front: catch tray and the play buttons.
  fill_outlined(c, rounded_rect(W / 2 - 60, 304, 120, 30, 10), solid(hex(0x2a2f3a)),
                shade(s.body, -0.6f), 3);
  fill(c, rounded_rect(W / 2 - 48, 312, 96, 8, 4), hex(0x596072));
  round_button(c, body_x + 38, 342, 16, s.trim);
  round_button(c, body_x + body_w - 38, 342, 16, s.trim);
  return c;
}

}  // namespace assets
