// Where a picture shows anything, kept coarsely: for each cell of 4x4
// texels, whether any texel there has some alpha. A UI quad is drawn only
// over the part of it whose texels can reach the screen: a label's or a
// sprite's clear margins, blended, add nothing to the picture but cost a
// software rasteriser as much as the pixels that show.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/image.h"

namespace engine::render {

// A box of texels, in texel units (0 to the width and height), [min, max).
struct texel_box {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
};

class texture_coverage {
 public:
  static constexpr int cell = 4;  // texels a side

  // Knows nothing: every texel may show.
  texture_coverage() = default;
  explicit texture_coverage(const rgba_image& image);

  // The part of `box` where a sample taken at a point and reaching `reach`
  // texels around it (its filter's footprint) may meet a texel that is not
  // clear; nothing when every texel it can reach is clear. Conservative: a
  // whole cell counts as showing when one of its texels does.
  std::optional<texel_box> shown_within(texel_box box, float reach) const;

 private:
  glm::ivec2 cells_{0};
  std::vector<std::uint8_t> shows_;  // one per cell, rows from the top
};

}  // namespace engine::render
