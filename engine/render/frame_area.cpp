#include "engine/render/frame_area.h"

#include <algorithm>
#include <cstdint>

#include <glm/common.hpp>

namespace engine::render {

frame_area letterbox(glm::ivec2 drawable, glm::ivec2 shape) {
  drawable = glm::max(drawable, glm::ivec2(1));
  shape = glm::max(shape, glm::ivec2(1));
  // In whole numbers, so that a drawable of the exact proportions is filled
  // to the last pixel: wider than the shape when w * sh > h * sw.
  const std::int64_t wide = std::int64_t(drawable.x) * shape.y, tall = std::int64_t(drawable.y) * shape.x;
  glm::ivec2 size = drawable;
  if (wide > tall) size.x = int((std::int64_t(drawable.y) * shape.x + shape.y / 2) / shape.y);
  else if (tall > wide) size.y = int((std::int64_t(drawable.x) * shape.y + shape.x / 2) / shape.x);
  size = glm::clamp(size, glm::ivec2(1), drawable);
  // A sliver of a bar is no bar: a pixel's rounding stays filled.
  if (drawable.x - size.x <= 1) size.x = drawable.x;
  if (drawable.y - size.y <= 1) size.y = drawable.y;
  return {drawable, (drawable - size) / 2, size};
}

frame_area phone_screen(glm::ivec2 drawable, glm::ivec2 shape) {
  drawable = glm::max(drawable, glm::ivec2(1));
  shape = glm::max(shape, glm::ivec2(1));
  const bool portrait = shape.y >= shape.x;
  const std::int64_t across = std::int64_t(portrait ? drawable.x : drawable.y) * (portrait ? shape.y : shape.x);
  const std::int64_t along = std::int64_t(portrait ? drawable.y : drawable.x) * (portrait ? shape.x : shape.y);
  if (along >= across) return frame_area(drawable);
  return letterbox(drawable, shape);
}

glm::vec2 window_to_picture(glm::vec2 window_point, glm::ivec2 window_size, const frame_area& area) {
  const glm::vec2 scale = glm::vec2(area.drawable) / glm::vec2(glm::max(window_size, glm::ivec2(1)));
  const glm::vec2 drawable_point = window_point * scale;
  // The origin counts from the bottom; the point from the top.
  const float top_bar = float(area.drawable.y - area.origin.y - area.size.y);
  return {drawable_point.x - float(area.origin.x), drawable_point.y - top_bar};
}

}  // namespace engine::render
