// An axis-aligned rectangle in a 2D space: reference pixels of a canvas, a
// rectangle's own space, or screen pixels. y grows upwards in all of them.
#pragma once

#include <glm/glm.hpp>

namespace engine::ui {

struct rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  // Edges included, so that a point on the border of two touching
  // rectangles hits both (the top-most wins).
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  // The point at `t` (0..1 on each axis) of the rectangle.
  glm::vec2 at(glm::vec2 t) const { return min + t * size(); }
};

}  // namespace engine::ui
