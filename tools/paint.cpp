/*
 * Each factory returns a closure that holds its parameters by value, so a paint stays usable after
 * the factory's arguments are gone. Stripes and dots turn the point into a signed distance from an
 * edge, then blend over one unit across it.
 */
#include "tools/paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

namespace {

// Colours carry unmultiplied alpha, hence the division by a. Half-opaque over half-opaque gives
// alpha 0.75, with top weighing 2/3 and bottom 1/3.
color over(color bottom, color top) {
  float a = top.a + bottom.a * (1 - top.a);
  if (a <= 0) return clear;
  auto channel = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
  return {channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b), a};
}

}  // namespace

paint solid(color c) {
  return [c](float, float) { return c; };
}

paint linear(float x0, float y0, color c0, float x1, float y1, color c1) {
  float dx = x1 - x0, dy = y1 - y0;
  // Coinciding end points would divide by zero; with this floor they give c0 everywhere.
  float len2 = std::max(dx * dx + dy * dy, 1e-6f);
  return [=](float x, float y) {
    float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f);
    return mix(c0, c1, t);
  };
}

paint radial(float cx, float cy, float r, color inner, color outer) {
  return [=](float x, float y) {
    float t = std::clamp(std::hypot(x - cx, y - cy) / std::max(r, 1e-3f), 0.0f, 1.0f);
    return mix(inner, outer, t);
  };
}

paint stripes(float degrees, float period, float duty, color a, color b) {
  float rad = degrees * std::numbers::pi_v<float> / 180.0f;
  float nx = std::cos(rad), ny = std::sin(rad);
  float width = duty * period;
  return [=](float x, float y) {
    float u = x * nx + y * ny;
    // floor, unlike fmod, keeps m positive left of the origin: u = -3 with period 10 gives 7.
    float m = u - std::floor(u / period) * period;  // 0..period
    // Signed distance into the nearest band of a, also counting the band
    // that starts the next period, so both edges are smooth.
    float inside = std::max(std::min(m, width - m), m - period);
    return mix(b, a, std::clamp(inside + 0.5f, 0.0f, 1.0f));
  };
}

paint dots(float spacing, float radius, color a, color b) {
  return [=](float x, float y) {
    float row = std::floor(y / spacing);
    float shift = std::fmod(row, 2.0f) == 0 ? 0 : spacing * 0.5f;  // staggered rows
    // Only the dot of the point's own cell is tested, so a radius above half the spacing gets cut
    // off at cell borders.
    float cx = (std::floor((x + shift) / spacing) + 0.5f) * spacing - shift;
    float cy = (row + 0.5f) * spacing;
    float d = std::hypot(x - cx, y - cy) - radius;
    return mix(a, b, std::clamp(0.5f - d, 0.0f, 1.0f));
  };
}

paint layered(paint base, paint top) {
  return [base = std::move(base), top = std::move(top)](float x, float y) {
    return over(base(x, y), top(x, y));
  };
}

}  // namespace assets
