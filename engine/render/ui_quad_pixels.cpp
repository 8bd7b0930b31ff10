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

bool written_unblended(const ui_quad& plain) {
  // The stage screen's bars have 45,000 pixels or more.
  constexpr float fewest_pixels = 8192.0f;
  const glm::vec2 extent = plain.max - plain.min;
  return plain.colour.a >= 1.0f && extent.x * extent.y >= fewest_pixels;
}

float sample_reach(quad_sampling sampling, float texels_per_pixel) {
  switch (sampling) {
    case quad_sampling::nearest: return 1.0f;
    case quad_sampling::bilinear: return 2.0f;
    case quad_sampling::mipmapped: break;
  }
  // Trilinear reads the levels below and above log2 of the spread; a
  // bilinear read at level L reaches 1.5 of its texels, 2^L full-size ones
  // each. Twice that and two more, for the rounding of uneven levels.
  const float level = std::ceil(std::log2(std::max(texels_per_pixel, 1.0f))) + 1.0f;
  return 2.0f * std::exp2(level) + 2.0f;
}

std::optional<ui_quad> trimmed_to_shown(const ui_quad& q, glm::ivec2 texture_size, const texture_coverage& coverage,
                                        float reach) {
  if (q.rotation_degrees != 0.0f) return q;
  const glm::vec2 size(texture_size);
  // In texels, picture rows from the top; `a` is shown at the quad's left
  // and top edges, `b` at its right and bottom ones.
  const glm::vec2 a(q.uv.min.x * size.x, q.uv.min.y * size.y);
  const glm::vec2 b(q.uv.max.x * size.x, q.uv.max.y * size.y);
  if (a.x == b.x || a.y == b.y || q.max.x <= q.min.x || q.max.y <= q.min.y) return q;
  const auto shown = coverage.shown_within({glm::min(a, b), glm::max(a, b)}, reach);
  if (!shown) return std::nullopt;
  ui_quad out = q;
  // Along x the screen runs with the texels from a to b; along y it runs
  // up, from b (the bottom edge) to a.
  const float left = a.x < b.x ? shown->min.x : shown->max.x;
  const float right = a.x < b.x ? shown->max.x : shown->min.x;
  const float to_x = (q.max.x - q.min.x) / (b.x - a.x);
  const float new_min_x = q.min.x + (left - a.x) * to_x, new_max_x = q.min.x + (right - a.x) * to_x;
  if (new_min_x - q.min.x >= 1.0f) out.min.x = new_min_x, out.uv.min.x = left / size.x;
  if (q.max.x - new_max_x >= 1.0f) out.max.x = new_max_x, out.uv.max.x = right / size.x;
  const float bottom = a.y < b.y ? shown->max.y : shown->min.y;
  const float top = a.y < b.y ? shown->min.y : shown->max.y;
  const float to_y = (q.max.y - q.min.y) / (b.y - a.y);
  const float new_min_y = q.min.y + (b.y - bottom) * to_y, new_max_y = q.min.y + (b.y - top) * to_y;
  if (new_min_y - q.min.y >= 1.0f) out.min.y = new_min_y, out.uv.max.y = bottom / size.y;
  if (q.max.y - new_max_y >= 1.0f) out.max.y = new_max_y, out.uv.min.y = top / size.y;
  return out;
}

}  // namespace engine::render
