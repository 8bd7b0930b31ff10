/*
 * Stores colour already multiplied by alpha, which lets overlaying and averaging work on plain
 * sums. Drawing goes through blend, including whole canvases laid down by draw_scaled, while pixel
 * and to_rgba8 divide the alpha out again for readers.
 */
#include "tools/canvas.h"

#include <algorithm>
#include <cmath>

namespace assets {

canvas::canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height, {0, 0, 0, 0}) {}

void canvas::blend(int x, int y, color c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  auto& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
  // Half-covered opaque white over opaque black gives 1 * 0.5 + 0 * 0.5 = 0.5 in each colour
  // channel and 0.5 + 1 * 0.5 = 1 in alpha.
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

color canvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return clear;
  const auto& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
  // An empty pixel has no colour to recover, and dividing by its alpha would be a division by
  // zero.
  if (p[3] <= 0) return clear;
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void canvas::draw_scaled(const canvas& src, float dst_x, float dst_y, float dst_w, float dst_h,
                         float opacity) {
  if (dst_w <= 0 || dst_h <= 0) return;
  // Source pixels per target pixel: a source 4 wide drawn 2 wide gives 2, so target column 0
  // averages source columns 0 and 1.
  float sx = src.width() / dst_w;
  float sy = src.height() / dst_h;
  int x0 = static_cast<int>(std::floor(dst_x));
  int y0 = static_cast<int>(std::floor(dst_y));
  int x1 = static_cast<int>(std::ceil(dst_x + dst_w));
  int y1 = static_cast<int>(std::ceil(dst_y + dst_h));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Box filter over the source pixels that fall into this target pixel.
      float u0 = (x - dst_x) * sx, u1 = u0 + sx;
      float v0 = (y - dst_y) * sy, v1 = v0 + sy;
      // A fractional position can start the box left of or above the source, hence the lower
      // clamp. When enlarging, the box may be narrower than a pixel, so at least one source pixel
      // is taken.
      int iu0 = std::max(0, static_cast<int>(std::floor(u0)));
      int iv0 = std::max(0, static_cast<int>(std::floor(v0)));
      int iu1 = std::min(src.width(), std::max(iu0 + 1, static_cast<int>(std::ceil(u1))));
      int iv1 = std::min(src.height(), std::max(iv0 + 1, static_cast<int>(std::ceil(v1))));
      if (iu0 >= src.width() || iv0 >= src.height()) continue;
      std::array<float, 4> sum{0, 0, 0, 0};
      int n = 0;
      for (int v = iv0; v < iv1; ++v) {
        for (int u = iu0; u < iu1; ++u) {
          const auto& p = src.pixels_[static_cast<std::size_t>(v) * src.width_ + u];
          for (int k = 0; k < 4; ++k) sum[k] += p[k];
          ++n;
        }
      }
      if (n == 0 || sum[3] <= 0) continue;
      float a = sum[3] / n;
      // Dividing by summed alpha weights colours by opacity: one opaque red and one clear pixel
      // give pure red at alpha 0.5, not a darkened red. blend then multiplies the alpha back in.
      blend(x, y, {sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], 1}, a * opacity);
    }
  }
}

std::vector<std::uint8_t> canvas::to_rgba8() const {
  std::vector<std::uint8_t> out(pixels_.size() * 4);
  auto to_byte = [](float v) {
    // Clamping comes before scaling so the cast cannot wrap; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    const auto& p = pixels_[i];
    float a = p[3];
    if (a <= 0) continue;  // fully transparent pixels stay 0,0,0,0
    out[i * 4 + 0] = to_byte(p[0] / a);
    out[i * 4 + 1] = to_byte(p[1] / a);
    out[i * 4 + 2] = to_byte(p[2] / a);
    out[i * 4 + 3] = to_byte(a);
  }
  return out;
}

}  // namespace assets
