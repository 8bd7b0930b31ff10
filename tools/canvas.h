// A picture being drawn: a width x height grid of premultiplied RGBA floats,
// transparent when made. Everything the tool draws lands here before it is
// quantised into an 8-bit image. Not thread-safe; one canvas per drawing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/color.h"

namespace assets {

class canvas {
 public:
  canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Lays colour c over pixel (x, y) with the given coverage (0..1), the
  // usual "over" operator. Pixels outside the canvas are ignored.
  void blend(int x, int y, color c, float coverage);

  // Straight-alpha colour of a pixel (transparent black outside).
  color pixel(int x, int y) const;

  // Lays another canvas over this one, scaled to dst_w x dst_h at (dst_x,
  // dst_y); shrinking averages the source pixels so small copies stay smooth.
  void draw_scaled(const canvas& src, float dst_x, float dst_y, float dst_w, float dst_h,
                   float opacity = 1.0f);

  // 8-bit straight-alpha RGBA, rows top to bottom, 4 bytes a pixel.
  std::vector<std::uint8_t> to_rgba8() const;

 private:
  int width_;
  int height_;
  std::vector<std::array<float, 4>> pixels_;
};

}  // namespace assets
