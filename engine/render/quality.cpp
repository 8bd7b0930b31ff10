#include "engine/render/quality.h"

#include <algorithm>

namespace engine::render {

quality_preset quality_preset_for(int level, bool software) {
  // render scale, samples, per-pixel lighting, specular, soft shading, shadow map
  switch (std::clamp(level, lowest_quality, highest_quality)) {
    case 0:
      return {0.5f, 0, false, false, false, false};
    case 1:
      return {0.75f, 0, false, true, false, false};
    default:
      if (software) return {1.0f, 0, false, true, true, false};
      return {1.0f, 4, true, true, true, true};
  }
}

}  // namespace engine::render
