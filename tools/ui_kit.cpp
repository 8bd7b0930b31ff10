/*
 * Builds the shared interface look out of filled shapes. The buttons, padlock and coin are painted
 * straight onto a canvas in layers, from shadow or base colour up to gloss and border, so
 * reordering the fills changes the result. arrow and turn_arrow paint nothing and return a shape
 * for the caller to fill or rotate. The two lettering functions choose a text_style and leave
 * fitting and centring to text_painter.
 */
#include "tools/ui_kit.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/drawing_kit.h"

namespace assets {

// The box is the button itself and the shadow falls outside it, so callers leave a margin on the
// canvas, wider at the bottom.
void pill_button(canvas& c, float x, float y, float w, float h, color base, float radius) {
  float r = radius < 0 ? h / 2 : radius;
  drop_shadow(c, rounded_rect(x, y, w, h, r), 0, h * 0.06f, 6, 0.35f);
  shape body = rounded_rect(x, y, w, h, r);
  fill(c, body, lit(y, y + h, base, 0.35f, 0.25f));
  fill(c, outline(grown(body, -4), 3), with_alpha(white, 0.35f));
  // The shine is inset by 0.6 * r on both sides to stay clear of the rounded corners. A width of
  // 244 with r = 30 gives a strip 208 wide.
  fill(c, rounded_rect(x + r * 0.6f, y + h * 0.08f, w - r * 1.2f, h * 0.32f, h * 0.16f),
       linear(0, y, with_alpha(white, 0.55f), 0, y + h * 0.4f, with_alpha(white, 0.05f)), 2);
  fill(c, outline(body, 4), shade(base, -0.5f));
}

// The pale inner ring has radius r - 6, so r has to be clearly larger than 6.
void round_button(canvas& c, float cx, float cy, float r, color base) {
  drop_shadow(c, circle(cx, cy, r), 0, r * 0.06f, 6, 0.35f);
  fill(c, circle(cx, cy, r), lit(cy - r, cy + r, base, 0.35f, 0.25f));
  fill(c, outline(circle(cx, cy, r - 6), 3), with_alpha(white, 0.35f));
  gloss(c, cx, cy - r * 0.55f, r * 0.6f, r * 0.22f, 0.5f);
  fill(c, outline(circle(cx, cy, r), 4), shade(base, -0.5f));
}

void button_label(text_painter& text, canvas& c, std::string_view words, float x, float y, float w,
                  float h, color base, int max_size) {
  text_style style;
  style.fill = solid(white);
  // The thickness follows max_size, not the size the text ends up with: 56 gives 4 pixels, and
  // anything below 28 gets the minimum of 2.
  style.outline = std::max(2.0f, max_size / 14.0f);
  style.outline_color = shade(base, -0.55f);
  style.bold = true;
  text.draw_centred(c, words, x, y, w, h, max_size, style);
}

void title_lettering(text_painter& text, canvas& c, std::string_view words, float x, float y,
                     float w, float h, int max_size) {
  // With max_size 170 the rim is 8.5, the shadow drops 10.2 and its outline is 17, twice the rim,
  // so that it shows all round the white edge.
  float rim = std::max(4.0f, max_size / 20.0f);
  float drop = rim * 1.2f;
  text_style back;
  back.fill = solid(hex(0x7a2a55));
  back.outline = rim * 2;
  back.outline_color = hex(0x7a2a55);
  back.bold = true;
  text.draw_centred(c, words, x, y + drop, w, h, max_size, back);
  text_style front;
  // The gradient runs between 20 % and 80 % of the box height, where the letters of a centred line
  // sit.
  front.fill = linear(0, y + h * 0.2f, hex(0xff8fc4), 0, y + h * 0.8f, hex(0xffd54a));
  front.outline = rim;
  front.outline_color = white;
  front.bold = true;
  text.draw_centred(c, words, x, y, w, h, max_size, front);
}

shape arrow(float tip_x, float cy, float length, float thickness, bool left) {
  float dir = left ? -1.0f : 1.0f;
  float head = thickness * 1.9f;
  // For a tip at 94, length 58 and thickness 18, pointing right, the shaft starts at 36 and the
  // head at 59.8. The length must exceed 1.9 * thickness or no shaft is left.
  float base_x = tip_x - dir * length, neck_x = tip_x - dir * head;
  return polygon({{base_x, cy - thickness / 2},
                  {neck_x, cy - thickness / 2},
                  {neck_x, cy - head},
                  {tip_x, cy},
                  {neck_x, cy + head},
                  {neck_x, cy + thickness / 2},
                  {base_x, cy + thickness / 2}});
}

shape turn_arrow(float cx, float cy, float r, float thickness, bool counter) {
  constexpr float pi = std::numbers::pi_v<float>;
  // Three quarters of a ring, with an arrow head at its end.
  float start = pi * 0.85f, end = pi * 2.35f;
  std::vector<point> ring;
  const int steps = 32;
  for (int i = 0; i <= steps; ++i) {
    float a = start + (end - start) * i / steps;
    ring.push_back(
        {cx + (r + thickness / 2) * std::cos(a), cy + (r + thickness / 2) * std::sin(a)});
  }
  // The inner edge is walked backwards so that the polygon closes without crossing itself.
  for (int i = steps; i >= 0; --i) {
    float a = start + (end - start) * i / steps;
    ring.push_back(
        {cx + (r - thickness / 2) * std::cos(a), cy + (r - thickness / 2) * std::sin(a)});
  }
  float tx = cx + r * std::cos(end), ty = cy + r * std::sin(end);
  float nx = -std::sin(end), ny = std::cos(end);  // direction of travel at the end
  float ox = std::cos(end), oy = std::sin(end);   // outward from the centre
  float head = thickness * 1.5f;
  // The head is 3 * thickness wide across the ring and reaches 2.1 * thickness ahead along the
  // direction of travel.
  shape tip = polygon({{tx + ox * head, ty + oy * head},
                       {tx + nx * head * 1.4f, ty + ny * head * 1.4f},
                       {tx - ox * head, ty - oy * head}});
  shape s = unite(polygon(std::move(ring)), std::move(tip));
  if (!counter) return s;
  // Mirrored left to right, it turns the other way.
  return {[d = std::move(s.distance), cx](float x, float y) { return d(2 * cx - x, y); },
          2 * cx - s.x1, s.y0, 2 * cx - s.x0, s.y1};
}

void padlock(canvas& c, float x, float y, float w, float h, bool unlocked) {
  color metal = hex(0xf2c230);
  color steel = hex(0xb9c1c9);
  float body_top = y + h * 0.42f;
  float shackle_w = w * 0.56f, shackle_x = x + (w - shackle_w) / 2;
  float lift = unlocked ? h * 0.14f : 0;
  // The shackle is a closed outline cut off 5 % of h below the top of the body. The body is
  // painted later and hides the cut.
  shape shackle = intersect(
      outline(rounded_rect(shackle_x, y + lift + h * 0.04f, shackle_w, h * 0.7f, shackle_w / 2),
              w * 0.11f),
      rounded_rect(x, y, w, body_top - y + h * 0.05f, 0));
  fill(c, shackle, linear(x, 0, shade(steel, 0.3f), x + w, 0, shade(steel, -0.3f)));
  fill(c, outline(shackle, 2.5f), hex(0x5b6470));
  shape body = rounded_rect(x + w * 0.08f, body_top, w * 0.84f, h * 0.56f, w * 0.12f);
  fill(c, body, lit(body_top, y + h, metal, 0.35f, 0.3f));
  fill(c, outline(body, 3), shade(metal, -0.55f));
  float kx = x + w / 2, ky = body_top + h * 0.24f;
  fill(c,
       unite(circle(kx, ky, w * 0.08f), rounded_rect(kx - w * 0.035f, ky, w * 0.07f, h * 0.16f, 3)),
       shade(metal, -0.65f));
}

void gold_coin(canvas& c, float cx, float cy, float r) {
  color gold = hex(0xf2c230);
  // This darker disc, shifted down, shows below the face as the coin's edge.
  fill(c, circle(cx, cy + r * 0.08f, r), shade(gold, -0.45f));
  fill(c, circle(cx, cy, r),
       radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.4f, shade(gold, 0.45f), shade(gold, -0.2f)));
  fill(c, outline(circle(cx, cy, r * 0.78f), r * 0.07f), shade(gold, -0.3f));
  fill(c, star(cx, cy, r * 0.48f, r * 0.2f, 5), shade(gold, -0.3f));
  // A smaller, lighter star shifted up and left over the dark one makes the relief look raised.
  fill(c, star(cx - 1, cy - 1.5f, r * 0.44f, r * 0.18f, 5), shade(gold, 0.3f));
  fill(c, outline(circle(cx, cy, r), std::max(2.0f, r * 0.05f)), shade(gold, -0.6f));
  gloss(c, cx - r * 0.35f, cy - r * 0.45f, r * 0.35f, r * 0.15f, 0.6f, -35);
}

}  // namespace assets
