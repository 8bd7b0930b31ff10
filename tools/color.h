// Colours for the asset tool's raster helpers: straight (not premultiplied)
// RGBA in 0..1, with the few mixing helpers the drawings need.
#pragma once

#include <algorithm>
#include <cstdint>

namespace assets {

struct color {
  float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB as written in a paint program.
constexpr color hex(std::uint32_t rgb, float alpha = 1.0f) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
          alpha};
}

constexpr color mix(color from, color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

// Towards white (amount > 0) or black (amount < 0), alpha kept.
constexpr color shade(color c, float amount) {
  color target = amount >= 0 ? color{1, 1, 1, c.a} : color{0, 0, 0, c.a};
  return mix(c, target, amount >= 0 ? amount : -amount);
}

constexpr color with_alpha(color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

inline constexpr color white{1, 1, 1, 1};
inline constexpr color black{0, 0, 0, 1};
inline constexpr color clear{0, 0, 0, 0};

}  // namespace assets
