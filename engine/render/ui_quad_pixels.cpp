#include "engine/render/ui_quad_pixels.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

bool shows_texels_one_to_one(const ui_quad& q, glm::ivec2 texture_size) {
  constexpr float tolerance = 0.01f;
  if (q.rotation_degrees != 0.0f) return false;
  const glm::vec2 on_screen = q.max - q.min;
  const glm::vec2 texels = glm::abs(q.uv.max - q.uv.min) * glm::vec2(texture_size);
  return std::abs(on_screen.x - texels.x) <= tolerance && std::abs(on_screen.y - texels.y) <= tolerance;
}

float texels_per_pixel(const ui_quad& q, glm::ivec2 texture_size) {
  const glm::vec2 on_screen = glm::abs(q.max - q.min);
  const glm::vec2 texels = glm::abs(q.uv.max - q.uv.min) * glm::vec2(texture_size);
  if (on_screen.x <= 0.0f || on_screen.y <= 0.0f) return 0.0f;
  const glm::vec2 spread = texels / on_screen;
  return std::max(spread.x, spread.y);
}

ui_quad on_whole_pixels(ui_quad q) {
  const glm::vec2 size = q.max - q.min;
  q.min = glm::round(q.min);
  q.max = q.min + glm::round(size);
  return q;
}

}  // namespace engine::render
