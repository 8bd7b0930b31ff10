// Places named rectangles on one sheet without overlap: shelves of the
// tallest pictures first, each picture padded so that linear filtering never
// samples a neighbour. Deterministic: the same input gives the same layout.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace assets {

struct packed_rect {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
};

struct packed_sheet {
  int width = 0, height = 0;
  std::vector<packed_rect> rects;  // in the order of the input sizes
};

struct pack_request {
  std::string name;
  int w = 0, h = 0;
};

// Empty when the pictures do not fit in max_side x max_side.
std::optional<packed_sheet> pack_shelves(const std::vector<pack_request>& sizes, int max_side,
                                         int padding);

}  // namespace assets
