// Candy in containers: yogurt cups, jelly cups, sugar-coated tubes, ramune
// bottles and bottles of gum.
#include <cmath>

#include "tools/candy_drawings.h"
#include "tools/drawing_kit.h"

namespace assets {

namespace {

constexpr color glass_ink = hex(0x5b6b7a);

// The index wraps after six colours, so 6 gives the first again. It must not be negative: -1 % 6
// is -1, which would read before the array.
color rainbow_piece(int i) {
  constexpr color pieces[] = {hex(0xe53945), hex(0xf7d23e), hex(0x5dbb63),
                              hex(0x3d7ddb), hex(0xff9326), hex(0xf48fb1)};
  return pieces[i % 6];
}

}  // namespace

// Like the other drawings here, this paints back to front with y growing downwards: a later fill
// covers an earlier one, so the order of the calls matters.
void draw_yogurt_cup(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 218, 78);
  color ink = shade(p.flavour, -0.55f);
  shape cup = polygon({{60, 88}, {196, 88}, {176, 214}, {80, 214}});
  fill(c, cup, linear(60, 0, hex(0xffffff), 196, 0, hex(0xdcdfe3)));
  // The rectangle is wider than the cup and clipped to it, so the band follows the slanted sides.
  // The gradient runs over the band's own 128 to 182.
  fill(c, intersect(cup, rounded_rect(0, 128, 256, 54, 0)), lit(128, 182, p.flavour, 0.2f, 0.2f));
  fill_outlined(c, circle(128, 155, 18), solid(p.accent), ink, 2);
  fill(c, circle(128, 155, 9), p.flavour);
  fill(c, outline(cup, 3), glass_ink);
  // The foil lid, with its pull tab.
  fill_outlined(c, circle(200, 76, 14), solid(shade(p.flavour, 0.1f)), ink, 3);
  // Drawn after the tab to hide its inner part, and wider than the cup's rim to overhang it: x 54
  // to 202 against 60 to 196.
  fill_outlined(c, ellipse(128, 88, 74, 20), lit(68, 108, p.flavour, 0.45f, 0.05f), ink, 3);
  fill(c, ellipse(128, 88, 58, 12), with_alpha(white, 0.25f), 3);
  gloss(c, 84, 150, 8, 46, 0.45f, -8);
}

void draw_jelly(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 218, 80);
  shape cup = polygon({{54, 92}, {202, 92}, {182, 214}, {74, 214}});
  // Translucent jelly with fruit pieces floating in it.
  fill(c, cup,
       radial(110, 120, 140, with_alpha(shade(p.flavour, 0.3f), 0.8f),
              with_alpha(shade(p.flavour, -0.3f), 0.9f)));
  const point fruit[] = {{100, 150}, {150, 134}, {132, 186}, {86, 118}, {164, 176}};
  for (int i = 0; i < 5; ++i) {
    auto f = fruit[i];
    // Clipping to a cup shrunk by 4 keeps the fruit off the wall; turning by 40 degrees a step
    // makes equal ellipses look like different pieces.
    fill(c, intersect(rotated(ellipse(f.x, f.y, 15, 11), f.x, f.y, i * 40.0f), grown(cup, -4)),
         with_alpha(p.accent, 0.85f));
  }
  fill(c, outline(cup, 3), with_alpha(glass_ink, 0.9f));
  shape film = ellipse(128, 92, 74, 18);
  fill(c, film, with_alpha(white, 0.5f));
  // The pale rim goes down before the thinner ink line, which it would otherwise bury.
  fill(c, outline(film, 5), hex(0xf4f7fa));
  fill(c, outline(film, 1.5f), glass_ink);
  fill(c, rounded_rect(76, 108, 12, 92, 6), with_alpha(white, 0.45f), 2);
}

void draw_sugar_coated_tube(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 224, 104);
  color ink = shade(p.flavour, -0.55f);
  // The axis rises 96 over a run of 132, about 36 degrees, so the stripes, end ellipse and gloss
  // below use -36. Moving an end point means changing those angles too.
  shape tube = capsule(56, 170, 188, 74, 34);
  fill(c, tube,
       layered(linear(90, 90, shade(p.flavour, 0.3f), 150, 170, shade(p.flavour, -0.25f)),
               stripes(-36, 26, 0.3f, with_alpha(p.accent, 0.75f), clear)));
  fill(c, outline(tube, 3), ink);
  fill_outlined(c, rotated(ellipse(192, 71, 16, 36), 192, 71, -36), solid(shade(p.flavour, -0.3f)),
                ink, 3);
  gloss(c, 110, 112, 60, 8, 0.45f, -36);
  // Pieces spilled from the open end of the tube.
  const point beans[] = {{46, 214}, {84, 222}, {122, 216}, {70, 196}, {160, 222}, {200, 208}};
  for (int i = 0; i < 6; ++i) {
    auto b = beans[i];
    color col = p.rainbow ? rainbow_piece(i) : (i % 2 ? p.accent : shade(p.accent, -0.15f));
    shape bean = rotated(ellipse(b.x, b.y, 17, 12), b.x, b.y, i * 25.0f - 30);
    fill_outlined(c, bean, sphere_paint(b.x, b.y, 15, col), shade(col, -0.5f), 2);
    gloss(c, b.x - 5, b.y - 4, 6, 3, 0.8f);
  }
}

void draw_ramune(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 226, 64);
  color glass = with_alpha(shade(p.flavour, 0.25f), 0.55f);
  // The ramune bottle: round body, pinched neck holding its marble.
  shape bottle = unite(rounded_rect(76, 112, 104, 112, 28), ellipse(128, 112, 52, 34));
  // Joining the parts into one shape lets the later outline follow the whole silhouette, with no
  // line where the neck meets the body.
  bottle = unite(std::move(bottle), rounded_rect(106, 44, 44, 72, 12));
  fill(c, bottle, linear(76, 0, glass, 180, 0, with_alpha(shade(p.flavour, -0.2f), 0.6f)));
  for (int i = 0; i < 9; ++i) {
    // Integer division gives the row, the remainder the column: i = 5 lands at x 158, y 172. The
    // steps of 30 and 26 leave gaps between circles 24 across.
    float x = 98 + (i % 3) * 30, y = 146 + (i / 3) * 26;
    fill_outlined(c, circle(x, y, 12), radial(x - 3, y - 3, 14, white, hex(0xe4e8ec)),
                  hex(0xb8c0c8), 1.5f);
  }
  fill(c, intersect(bottle, rounded_rect(76, 150, 104, 8, 0)), with_alpha(p.accent, 0.3f));
  fill(c, outline(bottle, 3), with_alpha(shade(p.flavour, -0.5f), 0.95f));
  fill_outlined(c, circle(128, 86, 15), radial(122, 80, 18, hex(0xeaf8ff), hex(0x7fc3e6)),
                glass_ink, 2);
  fill_outlined(c, rounded_rect(100, 24, 56, 26, 7), lit(24, 50, p.flavour, 0.3f, 0.2f),
                shade(p.flavour, -0.55f), 3);
  gloss(c, 94, 160, 8, 44, 0.55f);
}

void draw_bottle_gum(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 226, 84);
  color ink = shade(p.flavour, -0.55f);
  shape body = rounded_rect(62, 74, 132, 150, 26);
  fill(c, body, with_alpha(mix(p.flavour, white, 0.6f), 0.6f));
  for (int i = 0; i < 12; ++i) {
    // Four columns by three rows, odd columns 10 lower; i % 2 matches the column's parity because
    // four is even. i = 7 gives x 160, y 138.
    float x = 70 + (i % 4) * 30, y = 84 + (i / 4) * 44 + (i % 2) * 10;
    fill_outlined(c, intersect(rounded_rect(x, y, 28, 20, 9), grown(body, -4)),
                  lit(y, y + 20, mix(p.flavour, white, 0.45f), 0.3f, 0.1f), shade(p.flavour, -0.3f),
                  1.5f);
  }
  // Painted over the gum, the label hides the middle row, which lies within y 128 to 158, and
  // leaves pieces showing above and below.
  shape label = intersect(body, rounded_rect(0, 122, 256, 64, 0));
  fill(c, label, lit(122, 186, p.flavour, 0.2f, 0.2f));
  fill_outlined(c, circle(128, 154, 22), solid(p.accent), ink, 2);
  fill(c, rotated(ellipse(128, 154, 13, 7), 128, 154, -35), p.flavour);
  fill(c, outline(body, 3), ink);
  // A screw cap with ridges.
  shape cap = rounded_rect(70, 38, 116, 40, 10);
  fill(c, cap,
       layered(lit(38, 78, shade(p.flavour, -0.15f), 0.3f, 0.25f),
               stripes(0, 10, 0.35f, with_alpha(shade(p.flavour, -0.45f), 0.5f), clear)));
  fill(c, outline(cap, 3), ink);
  gloss(c, 82, 110, 8, 30, 0.55f);
}

}  // namespace assets
