/*
 * Tries one shelf layout per candidate width and returns the most compact one, or nothing when no
 * width works.
 */
#include "tools/atlas_packer.h"

#include <algorithm>
#include <numeric>

namespace assets {

namespace {

std::optional<packed_sheet> pack_with_width(const std::vector<pack_request>& sizes, int width,
                                            int max_side, int padding) {
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // A stable sort keeps pictures of equal height in input order, which makes the layout
  // repeatable.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return sizes[a].h > sizes[b].h; });
  packed_sheet sheet;
  sheet.width = width;
  sheet.rects.resize(sizes.size());
  int x = padding, y = padding, shelf = 0;
  for (std::size_t i : order) {
    const auto& r = sizes[i];
    if (r.w + 2 * padding > width) return std::nullopt;
    // Starts a new shelf when the picture would pass the right edge. With width 256, padding 2 and
    // pictures 100 wide, the first two land at x = 2 and 104; the third would need 206 + 100 + 2 =
    // 308, so it wraps.
    if (x + r.w + padding > width) {
      x = padding;
      y += shelf + padding;
      shelf = 0;
    }
    // Stored at the input index, not in sorted order, so callers can pair rects with their own
    // list.
    sheet.rects[i] = {r.name, x, y, r.w, r.h};
    x += r.w + padding;
    shelf = std::max(shelf, r.h);
  }
  sheet.height = y + shelf + padding;
  if (sheet.height > max_side) return std::nullopt;
  return sheet;
}

}  // namespace

std::optional<packed_sheet> pack_shelves(const std::vector<pack_request>& sizes, int max_side,
                                         int padding) {
  // Of the power-of-two widths that fit, keep the sheet of least area.
  std::optional<packed_sheet> best;
  for (int width = 256; width <= max_side; width *= 2) {
    auto sheet = pack_with_width(sizes, width, max_side, padding);
    if (!sheet) continue;
    if (!best || static_cast<long>(sheet->width) * sheet->height <
                     static_cast<long>(best->width) * best->height) {
      best = std::move(sheet);
    }
  }
  return best;
}

}  // namespace assets
