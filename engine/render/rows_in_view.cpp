/*
 * Narrows the picture's rows from both ends, using the full-width opaque quads that reach its
 * edges.
 */
#include "engine/render/rows_in_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::render {

row_range rows_in_view(std::span<const ui_quad> drawn_over, glm::ivec2 size) {
  std::vector<glm::vec2> bands;  // (lowest y, highest y)
  for (const ui_quad& q : drawn_over)
    if (!q.texture && q.colour.a >= 1.0f && q.rotation_degrees == 0.0f && q.min.x <= 0.0f &&
        q.max.x >= float(size.x) && q.max.y > q.min.y)
      bands.push_back({q.min.y, q.max.y});
  float low = 0.0f, high = float(size.y);
  // Bands chain: each one met at an edge moves that edge past it.
  for (bool moved = true; moved;) {
    // Passes repeat until nothing moves, so list order does not matter. With bands 40 to 90, then
    // 0 to 40, the first pass lifts low to 40 and the second to 90.
    moved = false;
    for (const glm::vec2 band : bands) {
      if (band.x <= low && band.y > low) {
        low = band.y;
        moved = true;
      }
      if (band.y >= high && band.x < high) {
        high = band.x;
        moved = true;
      }
    }
  }
  // Rounding outwards keeps partly covered rows: a low of 90.5 gives first 90.
  const int first = std::clamp(int(std::floor(low)), 0, size.y);
  const int end = std::clamp(int(std::ceil(high)), 0, size.y);
  // Bands that cover everything can push low past high; this makes the range empty, not negative.
  return {first, std::max(first, end)};
}

}  // namespace engine::render
