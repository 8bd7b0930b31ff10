/*
 * Turns a base colour into shading by running gradients between lighter and darker shades of it.
 * Only the functions that take a canvas draw; the others return a value for the caller to use.
 */
#include "tools/drawing_kit.h"

namespace assets {

void ground_shadow(canvas& c, float cx, float y, float rx, float ry) {
  fill(c, ellipse(cx, y, rx, ry), with_alpha(black, 0.28f), 10);
}

void gloss(canvas& c, float cx, float cy, float rx, float ry, float opacity, float degrees) {
  // The fade ends in white at zero alpha rather than in clear, which is black and would grey the
  // edge.
  fill(c, rotated(ellipse(cx, cy, rx, ry), cx, cy, degrees),
       radial(cx, cy, std::max(rx, ry), with_alpha(white, opacity), with_alpha(white, 0)), 2);
}

paint sphere_paint(float cx, float cy, float r, color base) {
  return radial(cx - r * 0.35f, cy - r * 0.4f, r * 1.5f, shade(base, 0.35f), shade(base, -0.45f));
}

paint lit(float y0, float y1, color base, float light, float dark) {
  // Callers pass dark as a positive amount; shade darkens for negative ones.
  return linear(0, y0, shade(base, light), 0, y1, shade(base, -dark));
}

void fill_outlined(canvas& c, const shape& s, const paint& p, color ink, float ink_width) {
  fill(c, s, p);
  fill(c, outline(s, ink_width), ink);
}

float luminance(color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

color contrast_ink(color base) { return luminance(base) > 0.6f ? hex(0x6b3a1e) : hex(0xfbf3e4); }

shape tilted(shape s, float degrees, float cx, float cy) {
  return rotated(std::move(s), cx, cy, degrees);
}

}  // namespace assets
