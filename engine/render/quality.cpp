#include "engine/render/quality.h"

#include <algorithm>

namespace engine::render {

quality_preset quality_preset_for(int level) {
  // render scale, samples, per-pixel lighting, specular, soft shading.
  // Level 1 draws at the window's size: on a software rasteriser stretching
  // a smaller picture onto the window cost more than the pixels it saved
  // (docs/performance.md), and on a GPU the pixels are cheap.
  switch (std::clamp(level, lowest_quality, highest_quality)) {
    case 0:
      return {0.5f, 0, false, false, false};
    case 1:
      return {1.0f, 0, false, true, false};
    default:
      return {1.0f, 4, true, true, true};
  }
}

}  // namespace engine::render
