#include "engine/render/texture_coverage.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

texture_coverage::texture_coverage(const rgba_image& image) {
  if (image.empty()) return;
  cells_ = {(image.width + cell - 1) / cell, (image.height + cell - 1) / cell};
  shows_.assign(std::size_t(cells_.x) * std::size_t(cells_.y), 0);
  static_assert(cell == 4, "a row of a cell is read as four texels");
  // A cell's alphas or'ed together, four texels at a time: made for every
  // label that changes, this is on the main thread.
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* row = shows_.data() + std::size_t(y / cell) * std::size_t(cells_.x);
    const std::uint8_t* alpha = image.at(0, y) + 3;
    int x = 0;
    for (int c = 0; x + cell <= image.width; ++c, x += cell, alpha += 4 * cell)
      row[c] |= std::uint8_t(alpha[0] | alpha[4] | alpha[8] | alpha[12]);
    for (; x < image.width; ++x, alpha += 4) row[x / cell] |= *alpha;
  }
  for (std::uint8_t& c : shows_) c = c != 0;
}

std::optional<texel_box> texture_coverage::shown_within(texel_box box, float reach) const {
  if (shows_.empty()) return box;
  // The cells a sample inside `box` can reach, clamped to the texture (a
  // sample beyond its edge reads the edge, which these cells hold).
  const glm::ivec2 last = cells_ - 1;
  const glm::ivec2 from = glm::clamp(glm::ivec2(glm::floor((box.min - reach) / float(cell))), glm::ivec2(0), last);
  const glm::ivec2 to = glm::clamp(glm::ivec2(glm::floor((box.max + reach) / float(cell))), glm::ivec2(0), last);
  glm::ivec2 seen_min = to + 1, seen_max = from - 1;
  for (int y = from.y; y <= to.y; ++y) {
    const std::uint8_t* row = shows_.data() + std::size_t(y) * std::size_t(cells_.x);
    for (int x = from.x; x <= to.x; ++x)
      if (row[x]) {
        seen_min = glm::min(seen_min, glm::ivec2(x, y));
        seen_max = glm::max(seen_max, glm::ivec2(x, y));
      }
  }
  if (seen_max.x < seen_min.x) return std::nullopt;
  // The showing cells' texels, grown by the reach: outside that, a sample
  // meets only clear texels. Cells at the texture's edge stand for all
  // that lies beyond it.
  glm::vec2 shown_min = glm::vec2(seen_min * cell) - reach;
  glm::vec2 shown_max = glm::vec2((seen_max + 1) * cell) + reach;
  for (int axis = 0; axis < 2; ++axis) {
    if (seen_min[axis] == 0) shown_min[axis] = box.min[axis];
    if (seen_max[axis] == last[axis]) shown_max[axis] = box.max[axis];
  }
  texel_box shown{glm::max(box.min, shown_min), glm::min(box.max, shown_max)};
  if (shown.max.x <= shown.min.x || shown.max.y <= shown.min.y) return std::nullopt;
  return shown;
}

}  // namespace engine::render
