// Which rows of the 3D pass the UI leaves in view. A plain opaque quad as
// wide as the picture at its bottom or top edge (a bar, a banner) hides
// whatever the 3D pass draws beneath it, so the renderer keeps the pass to
// the rows between such bands: on a software rasteriser every pixel left
// out is work saved.
#pragma once

#include <span>

#include <glm/glm.hpp>

#include "engine/render/draw_list.h"

namespace engine::render {

// Rows [first, end) counted from the bottom, as quads and GL count them.
struct row_range {
  int first = 0;
  int end = 0;
  bool empty() const { return end <= first; }
  friend bool operator==(const row_range&, const row_range&) = default;
};

// The rows of a `size` picture not hidden by the bands of `drawn_over`
// that reach its bottom or top edge, each band plain (no texture), opaque
// (alpha 1), unturned and spanning every column; bands that touch or
// overlap count as one. A row partly covered stays in view.
row_range rows_in_view(std::span<const ui_quad> drawn_over, glm::ivec2 size);

}  // namespace engine::render
