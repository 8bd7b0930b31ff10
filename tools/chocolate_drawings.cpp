// Chocolates: balls, foil coins, bars, biscuits, cookies and dango.
#include <cmath>
#include <vector>

#include "tools/candy_drawings.h"
#include "tools/drawing_kit.h"

namespace assets {

namespace {

// A zigzag of thin lines across a region, the look of piped chocolate.
shape drizzle(float x0, float x1, float y, float height, int zigs, float width) {
  // Needs at least one zig, because step divides by the count and the first line is drawn
  // regardless.
  float step = (x1 - x0) / zigs;
  auto zig = [&](int i) {
    float sign = i % 2 == 0 ? 1.0f : -1.0f;
    return capsule(x0 + i * step, y - sign * height / 2, x0 + (i + 1) * step, y + sign * height / 2,
                   width);
  };
  // Joined into one shape so that translucent ink does not darken where the lines meet.
  shape lines = zig(0);
  for (int i = 1; i < zigs; ++i) lines = unite(std::move(lines), zig(i));
  return lines;
}

// Drizzle and gloss scale with r, so the ball looks alike at radius 80 and 40; only the outline
// and the drizzle's margin stay at 3.
void chocolate_ball(canvas& c, float cx, float cy, float r, const prize_look& p) {
  shape ball = circle(cx, cy, r);
  fill_outlined(c, ball, sphere_paint(cx, cy, r, p.flavour), shade(p.flavour, -0.55f), 3);
  // The drizzle spans the full width of the ball and would stick out near the sides, so it is cut
  // to a slightly smaller ball.
  fill(c,
       intersect(drizzle(cx - r, cx + r, cy - r * 0.1f, r * 0.5f, 5, r * 0.06f), grown(ball, -3)),
       with_alpha(contrast_ink(p.flavour), 0.9f));
  gloss(c, cx - r * 0.35f, cy - r * 0.45f, r * 0.34f, r * 0.2f, 0.75f, -30);
}

}  // namespace

void draw_ball_chocolate(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 226, 84);
  // The ball sits in a fluted paper cup, which hides its lower part.
  chocolate_ball(c, 128, 116, 80, p);
  shape cup = polygon({{44, 150}, {212, 150}, {188, 228}, {68, 228}});
  fill(c, cup,
       layered(stripes(0, 16, 0.5f, shade(p.accent, 0.15f), shade(p.accent, -0.2f)),
               linear(0, 150, with_alpha(white, 0.25f), 0, 228, with_alpha(black, 0.2f))));
  fill(c, outline(cup, 3), shade(p.accent, -0.5f));
  // Spans x = 44 to 212, the same as the cup's top edge. Drawn last, it turns that straight edge
  // into a rounded rim.
  fill(c, ellipse(128, 150, 84, 7), shade(p.accent, 0.35f));
}

void draw_coin_chocolate(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 228, 92);
  const float cx = 128, cy = 124, r = 100;
  shape coin = circle(cx, cy, r);
  // The chocolate shows where the foil has been peeled back.
  fill_outlined(c, coin, lit(cy - r, cy + r, p.flavour, 0.2f, 0.3f), shade(p.flavour, -0.55f), 3);
  // This circle comes within about 51 pixels of the coin's centre. It therefore cuts the rings of
  // radius 80 and 74 but leaves the star of radius 44 whole.
  shape peel = circle(222, 206, 74);
  shape foil = subtract(coin, peel);
  fill(c, foil, linear(40, 30, shade(p.accent, 0.5f), 216, 220, shade(p.accent, -0.3f)));
  // Cut to the coin because most of this circle lies outside it.
  fill(c, intersect(outline(peel, 5), coin), shade(p.accent, 0.6f));
  // This ring, the inner disc and the star are all intersected with the foil, so none of them
  // spills onto the bare chocolate.
  fill(c, intersect(outline(circle(cx, cy, 80), 7), foil), shade(p.accent, -0.28f));
  fill(c, intersect(circle(cx, cy, 74), foil),
       linear(60, 60, shade(p.accent, -0.1f), 200, 200, shade(p.accent, 0.35f)));
  // The star is drawn twice, light first and then dark, 3 pixels further right and down. The light
  // sliver left at the upper left makes it look embossed.
  fill(c, intersect(star(cx - 2, cy - 2, 44, 19, 5), foil), shade(p.accent, 0.55f));
  fill(c, intersect(star(cx + 1, cy + 1, 44, 19, 5), foil), shade(p.accent, -0.3f));
  fill(c, outline(coin, 3), shade(p.accent, -0.55f));
  gloss(c, 84, 70, 34, 16, 0.6f, -35);
}

void draw_bar(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 232, 92);
  const float tilt = 16;
  color ink = shade(p.flavour, -0.55f);
  fill_outlined(c, tilted(rounded_rect(62, 26, 132, 196, 12), tilt), solid(shade(p.flavour, -0.2f)),
                ink, 3);
  // The chocolate segments above the wrapper.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 2; ++col) {
      // Columns start at x = 70 and 130, rows at y = 34, 78 and 122, leaving gaps of 4 around
      // segments of 56 x 40. The foil from y = 134 and the wrapper from 146 later cover most of
      // the last row.
      float x = 70 + col * 60, y = 34 + row * 44;
      // The shading runs over each segment's own height, so every piece catches the light
      // separately instead of sharing one gradient.
      fill(c, tilted(rounded_rect(x, y, 56, 40, 7), tilt), lit(y, y + 40, p.flavour, 0.35f, 0.1f));
      fill(c, tilted(rounded_rect(x + 8, y + 6, 40, 26, 5), tilt),
           lit(y, y + 40, p.flavour, 0.05f, 0.3f));
    }
  }
  fill(c, tilted(rounded_rect(54, 134, 148, 14, 3), tilt),
       linear(54, 0, hex(0xf4f6f8), 202, 0, hex(0xa9b0b8)));
  shape wrapper = rounded_rect(52, 146, 152, 94, 10);
  fill_outlined(c, tilted(wrapper, tilt), lit(146, 240, p.accent, 0.25f, 0.3f),
                shade(p.accent, -0.55f), 3);
  fill(c, tilted(rounded_rect(52, 176, 152, 22, 0), tilt), with_alpha(white, 0.85f));
  fill(c, tilted(circle(128, 187, 16), tilt), p.flavour);
  gloss(c, 96, 70, 14, 40, 0.35f, tilt);
}

void draw_biscuit_chocolate(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 222, 100);
  color biscuit = p.accent;
  // The same slab as the top but 20 pixels lower; the part left showing reads as the biscuit's
  // thickness.
  fill_outlined(c, rounded_rect(30, 86, 196, 128, 16), solid(shade(biscuit, -0.25f)),
                shade(biscuit, -0.55f), 3);
  shape top = rounded_rect(30, 66, 196, 128, 16);
  fill_outlined(c, top,
                layered(lit(66, 194, biscuit, 0.2f, 0.1f),
                        dots(24, 3, clear, with_alpha(shade(biscuit, -0.4f), 0.9f))),
                shade(biscuit, -0.55f), 3);
  // The chocolate covers the top with a wavy edge, like a dipped biscuit.
  std::vector<point> edge{{20, 50}, {236, 50}};
  // Walks right to left because the outline has just reached the upper right corner; going the
  // other way would make it cross itself. The wave stays between y = 131 and 149, and the ends at
  // 236 and 20 lie outside the biscuit, so only the wave shapes the coating.
  for (int x = 236; x >= 20; x -= 6) {
    edge.push_back({static_cast<float>(x), 140 + 9 * std::sin(x / 17.0f)});
  }
  shape coating = intersect(grown(top, -2), polygon(edge));
  fill(c, coating, lit(66, 150, p.flavour, 0.25f, 0.2f));
  // Shrinking by 14 keeps the grooves away from the biscuit's rim, while the coating itself ends
  // them at the wavy edge.
  fill(c, intersect(coating, grown(top, -14)),
       stripes(90, 22, 0.25f, with_alpha(shade(p.flavour, -0.25f), 0.6f), clear));
  fill(c, outline(coating, 2.5f), shade(p.flavour, -0.45f));
  gloss(c, 82, 84, 36, 9, 0.55f, -4);
}

void draw_cookie(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 226, 96);
  color dough = p.accent;
  shape cookie = wavy_circle(128, 122, 96, 4, 13);
  fill_outlined(c, cookie, radial(110, 100, 120, shade(dough, 0.2f), shade(dough, -0.25f)),
                shade(dough, -0.55f), 3);
  // The lower half is dipped in the flavour's chocolate.
  std::vector<point> dip{{0, 256}, {256, 256}};
  for (int x = 256; x >= 0; x -= 8) {
    // The 0.18 slope lowers the dip line towards the right, from about y = 97 at x = 0 to 143 at x
    // = 256, before the wave adds up to 7 either way.
    dip.push_back({static_cast<float>(x), 120 + 0.18f * (x - 128) + 7 * std::sin(x / 14.0f)});
  }
  shape coating = intersect(grown(cookie, -1), polygon(dip));
  fill(c, coating, lit(110, 220, p.flavour, 0.25f, 0.25f));
  fill(c, outline(coating, 2.5f), shade(p.flavour, -0.5f));
  color chip = hex(0x4a2817);
  const point chips[] = {{92, 70}, {140, 58}, {70, 112}, {122, 98}, {170, 86}, {104, 128}};
  for (auto ch : chips) {
    // Chips follow the coating, so those below the dip line, such as the one at (104, 128), stay
    // visible. Deriving the turn from x varies the chips yet draws the same cookie every time.
    fill(c, rotated(rounded_rect(ch.x - 9, ch.y - 7, 18, 14, 5), ch.x, ch.y, ch.x * 3),
         sphere_paint(ch.x, ch.y, 9, chip));
  }
  fill(c, intersect(drizzle(52, 204, 174, 26, 7, 3), coating),
       with_alpha(contrast_ink(p.flavour), 0.85f));
  gloss(c, 96, 168, 30, 8, 0.4f, 10);
}

void draw_dango(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 232, 90);
  fill_outlined(c, capsule(40, 232, 216, 36, 7), lit(36, 232, hex(0xe0b878), 0.2f, 0.2f),
                hex(0x8a6236), 2.5f);
  const point balls[] = {{82, 182}, {127, 132}, {172, 82}};
  // Centres are about 67 apart and the radius is 40, so each ball overlaps the one before it.
  // Drawn after the stick, they hide it where they sit and look threaded on it.
  for (auto b : balls) chocolate_ball(c, b.x, b.y, 40, p);
}

}  // namespace assets
