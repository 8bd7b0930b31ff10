// Where a frame's picture goes on the window's drawable: a rectangle of
// `size` pixels at `origin` (from the bottom-left), the rest of the
// `drawable` being bars. A drawable of other proportions than the picture
// gets bars beside or above and below it, never a stretched or cut picture.
#pragma once

#include <glm/vec2.hpp>

namespace engine::render {

struct frame_area {
  // The picture fills the whole drawable.
  frame_area(glm::ivec2 whole = glm::ivec2(1)) : drawable(whole), origin(0), size(whole) {}  // NOLINT: implicit on purpose
  frame_area(glm::ivec2 drawable_size, glm::ivec2 picture_origin, glm::ivec2 picture_size)
      : drawable(drawable_size), origin(picture_origin), size(picture_size) {}

  glm::ivec2 drawable;
  glm::ivec2 origin;
  glm::ivec2 size;

  bool operator==(const frame_area&) const = default;
};

// The largest picture of `shape`'s proportions (width:height) that fits the
// drawable, centred; it takes the whole drawable where the proportions are
// within a pixel of each other. Sizes below 1 read as 1.
frame_area letterbox(glm::ivec2 drawable, glm::ivec2 shape);

// On a phone's screen (the browser build): a drawable of the shape's
// orientation but longer in that direction (a 9:19.5 phone for a 9:16
// picture) is taken whole, as the game lays itself out for any phone; any
// other drawable is letterboxed as above.
frame_area phone_screen(glm::ivec2 drawable, glm::ivec2 shape);

// A window point (window pixels, y from the top, as the platform reports
// pointers) as a point of the picture (picture pixels, y from the top).
// The window and its drawable may differ in pixels (HiDPI); points in the
// bars fall outside 0..size.
glm::vec2 window_to_picture(glm::vec2 window_point, glm::ivec2 window_size, const frame_area& area);

}  // namespace engine::render
