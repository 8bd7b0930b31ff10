#include "engine/render/quality.h"

#include <algorithm>

namespace engine::render {

quality_preset quality_preset_for(int level) {
  switch (std::clamp(level, lowest_quality, highest_quality)) {
    case 0:
      return {.render_scale = 0.5f, .msaa_samples = 0, .specular = false, .soft_shading = false};
    case 1:
      return {.render_scale = 0.75f, .msaa_samples = 0, .specular = true, .soft_shading = false};
    default:
      return {.render_scale = 1.0f, .msaa_samples = 4, .specular = true, .soft_shading = true};
  }
}

}  // namespace engine::render
