// Sweets: twist-wrapped candies, soft candy packs, stick gum, gummy bears and
// dice-shaped caramels.
#include "tools/candy_drawings.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/drawing_kit.h"

namespace assets {

namespace {

// A point of the face spanned from o by u and v, at (s, t) in 0..1.
point on_face(point o, point u, point v, float s, float t) {
  // s runs along u and t along v, so (0, 0) is the corner o and (0.5, 0.5) the middle of the face.
  return {o.x + u.x * s + v.x * t, o.y + u.y * s + v.y * t};
}

// A round pip seen on a face in perspective: a circle mapped onto the face.
shape pip(point o, point u, point v, float s, float t, float r) {
  // The circle is built in face coordinates, so r is a share of the face's sides, not pixels.
  // Mapping its 24 corners through on_face skews it along with the face.
  std::vector<point> corners;
  for (int i = 0; i < 24; ++i) {
    float a = 2 * std::numbers::pi_v<float> * i / 24;
    corners.push_back(on_face(o, u, v, s + r * std::cos(a), t + r * std::sin(a)));
  }
  return polygon(std::move(corners));
}

}  // namespace

// Works from back to front: twisted ends, knots, then the body. The ends' inner tips at x = 80 and
// 176 fall inside the body, which spans 66 to 190, so the joints are hidden.
void draw_wrapped_candy(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 206, 104);
  color wrap = mix(p.flavour, white, 0.35f);
  color ink = shade(p.flavour, -0.55f);
  // The twisted ends fan out from the knots on both sides.
  shape left = polygon({{80, 128}, {16, 72}, {34, 104}, {24, 128}, {34, 152}, {16, 184}});
  shape right = polygon({{176, 128}, {240, 72}, {222, 104}, {232, 128}, {222, 152}, {240, 184}});
  for (const shape& end : {left, right}) {
    fill(c, end,
         layered(solid(wrap), stripes(90, 12, 0.4f, with_alpha(shade(wrap, -0.2f), 0.8f), clear)));
    fill(c, outline(end, 3), ink);
  }
  fill_outlined(c, rounded_rect(66, 112, 24, 32, 8), solid(shade(wrap, -0.15f)), ink, 3);
  fill_outlined(c, rounded_rect(166, 112, 24, 32, 8), solid(shade(wrap, -0.15f)), ink, 3);
  shape body = ellipse(128, 128, 62, 50);
  fill(c, body, lit(78, 178, p.flavour, 0.3f, 0.3f));
  // The shrunken copy of the body keeps the stripes off its rim, and the clear gaps between them
  // let the shaded flavour show through.
  fill(c, intersect(body, grown(body, -2)),
       stripes(50, 30, 0.32f, with_alpha(p.accent, 0.85f), clear));
  fill(c, outline(body, 3), ink);
  gloss(c, 106, 104, 28, 12, 0.8f, -18);
}

void draw_soft_candy(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 222, 104);
  // Pack, ends, strip and label are laid out upright and then turned by this same angle, which
  // keeps them aligned. A new part of the pack needs the same tilt.
  const float tilt = -24;
  color ink = shade(p.flavour, -0.55f);
  shape pack = tilted(rounded_rect(22, 84, 212, 84, 14), tilt);
  fill_outlined(c, pack, lit(40, 210, p.flavour, 0.3f, 0.25f), ink, 3);
  // The pack runs from x = 22 to 234, so these 26 wide ends, at 22 to 48 and 208 to 234, sit flush
  // with it. The white strip below fills exactly the 160 between them.
  for (float x : {22.0f, 208.0f}) {
    fill(c, tilted(rounded_rect(x, 84, 26, 84, 8), tilt),
         stripes(tilt, 7, 0.5f, shade(p.flavour, -0.3f), shade(p.flavour, 0.1f)));
  }
  fill(c, tilted(rounded_rect(48, 150, 160, 8, 4), tilt), with_alpha(white, 0.7f));
  shape label = tilted(ellipse(128, 124, 52, 30), tilt);
  fill_outlined(c, label, solid(white), ink, 3);
  fill(c, circle(128, 126, 17), sphere_paint(128, 126, 17, p.flavour));
  // Turned about its own centre instead of with the pack, so the angle can change without moving
  // it.
  fill(c, tilted(ellipse(140, 106, 10, 5), -40, 140, 106), p.accent);
  // One piece out of its pack in front.
  shape piece = rounded_rect(34, 170, 74, 56, 14);
  fill_outlined(c, piece, lit(170, 226, mix(p.flavour, white, 0.3f), 0.3f, 0.2f), ink, 3);
  // The slanted polygon reaches the piece's sides and beyond its rounded corners; intersecting
  // trims the pale area to the piece.
  fill(c, intersect(piece, polygon({{34, 196}, {108, 170}, {108, 226}, {34, 226}})),
       with_alpha(white, 0.55f));
  gloss(c, 96, 112, 44, 8, 0.5f, tilt);
}

void draw_gum(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 230, 84);
  const float tilt = -10;
  color ink = shade(p.flavour, -0.55f);
  // Sticks peek out of the opened pack, each in foil with a flavour band.
  for (int i = 0; i < 4; ++i) {
    // Gives x = 66, 98, 130, 162 with y alternating between 34 and 54. The sticks are 28 wide,
    // which leaves gaps of 4, and the pack drawn later from y = 104 covers their lower parts.
    float x = 66 + i * 32, y = 34 + (i % 2) * 20;
    shape stick = tilted(rounded_rect(x, y, 28, 120, 4), tilt);
    fill_outlined(c, stick, linear(x, 0, hex(0xf6f7f9), x + 28, 0, hex(0xb7bec6)), hex(0x7d848c),
                  2);
    fill(c, tilted(rounded_rect(x, y + 18, 28, 16, 0), tilt), p.flavour);
  }
  shape pack = tilted(rounded_rect(58, 104, 140, 124, 12), tilt);
  fill_outlined(c, pack, lit(104, 228, p.flavour, 0.3f, 0.25f), ink, 3);
  // Same x and width as the pack, so after the shared tilt the band meets both of its sides.
  fill(c, tilted(rounded_rect(58, 142, 140, 40, 0), tilt), p.accent);
  fill(c, tilted(circle(106, 162, 13), tilt), sphere_paint(106, 162, 13, p.flavour));
  fill(c, tilted(circle(150, 162, 13), tilt), sphere_paint(150, 162, 13, p.flavour));
  fill(c, tilted(rounded_rect(58, 104, 140, 10, 4), tilt), shade(p.flavour, -0.3f));
  gloss(c, 90, 130, 12, 40, 0.35f, tilt);
}

void draw_gummy(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 232, 80);
  // All body parts are joined into one shape before painting. Filled one by one, the translucent
  // paint would build up where they overlap, and the outline would cut through the body instead of
  // following the silhouette. Ears, arms and feet mirror each other around x = 128.
  shape bear = unite(circle(128, 76, 46), unite(circle(92, 42, 17), circle(164, 42, 17)));
  bear = unite(std::move(bear), ellipse(128, 160, 58, 62));
  bear = unite(std::move(bear), tilted(ellipse(74, 134, 17, 27), 35, 74, 134));
  bear = unite(std::move(bear), tilted(ellipse(182, 134, 17, 27), -35, 182, 134));
  bear = unite(std::move(bear), unite(circle(92, 206, 24), circle(164, 206, 24)));
  // Gummies are see-through: a slightly transparent body, lighter inside.
  fill(c, bear,
       radial(112, 96, 170, with_alpha(shade(p.flavour, 0.4f), 0.9f),
              with_alpha(shade(p.flavour, -0.35f), 0.92f)));
  fill(c, outline(bear, 3), shade(p.flavour, -0.55f));
  // Belly and snout are paler patches over the finished body; eyes and nose must come after them
  // to stay on top.
  fill(c, ellipse(128, 166, 32, 34), with_alpha(shade(p.flavour, 0.3f), 0.5f));
  fill(c, ellipse(128, 92, 15, 11), with_alpha(shade(p.flavour, 0.3f), 0.7f));
  color eye = shade(p.flavour, -0.7f);
  fill(c, circle(110, 72, 5), eye);
  fill(c, circle(146, 72, 5), eye);
  fill(c, circle(128, 88, 5), eye);
  const point sugar[] = {{100, 140}, {150, 128}, {140, 190}, {112, 178}, {160, 170}, {86, 60}};
  for (auto s : sugar) fill(c, circle(s.x, s.y, 2.5f), with_alpha(p.accent, 0.9f));
  gloss(c, 108, 54, 18, 9, 0.75f, -25);
  gloss(c, 104, 132, 10, 22, 0.5f, 10);
}

void draw_diced_caramel(canvas& c, const prize_look& p) {
  ground_shadow(c, 128, 222, 86);
  // The three faces share these seven corners, so their edges meet without gaps. Moving one point
  // reshapes each face that uses it.
  const point top{128, 36}, left{46, 82}, right{210, 82}, mid{128, 128};
  const point bottom_left{46, 176}, bottom_right{210, 176}, bottom{128, 222};
  // A light flavour gets darker edges and a dark one lighter edges, so the lines stand out either
  // way.
  color ink = shade(p.flavour, luminance(p.flavour) > 0.5f ? -0.6f : 0.4f);
  fill(c, polygon({top, right, mid, left}), lit(36, 128, p.flavour, 0.35f, 0.0f));
  fill(c, polygon({left, mid, bottom, bottom_left}), solid(p.flavour));
  fill(c, polygon({mid, right, bottom_right, bottom}), solid(shade(p.flavour, -0.25f)));
  // Outlines wait until all three faces are filled; otherwise a later face would paint over part
  // of an edge it shares.
  for (const auto& face :
       {polygon({top, right, mid, left}), polygon({left, mid, bottom, bottom_left}),
        polygon({mid, right, bottom_right, bottom})}) {
    fill(c, outline(face, 3), ink);
  }
  // Pips as on a die: one on top, two on the left face, three on the right.
  auto face_pip = [&](point o, point a, point b, float s, float t) {
    // o is a corner of the face, and a and b are the corners next to it, so u and v are the face's
    // two sides.
    point u{a.x - o.x, a.y - o.y}, v{b.x - o.x, b.y - o.y};
    fill(c, pip(o, u, v, s, t, 0.13f), p.accent);
  };
  // Here u = (82, -46) and v = (82, 46), so the pip lies at 46 + 41 + 41 = 128 and 82 - 23 + 23 =
  // 82, the centre of the top face.
  face_pip(left, top, mid, 0.5f, 0.5f);
  face_pip(left, mid, bottom_left, 0.28f, 0.28f);
  face_pip(left, mid, bottom_left, 0.72f, 0.72f);
  face_pip(mid, right, bottom, 0.25f, 0.25f);
  face_pip(mid, right, bottom, 0.5f, 0.5f);
  face_pip(mid, right, bottom, 0.75f, 0.75f);
  gloss(c, 110, 64, 30, 10, 0.45f, -28);
}

}  // namespace assets
