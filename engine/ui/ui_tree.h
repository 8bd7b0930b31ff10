// One layout pass over the UI: every active object under the root
// canvases, laid out, in draw order (canvases by sort order, then parents
// before children and siblings in order), with the matrix that takes its
// own space to screen pixels. Hit testing reads the same list from the end:
// what is drawn later is on top. The pointers are valid until objects are
// next changed; use the list at once.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class canvas;
class button;
class slider;

struct ui_element {
  object* obj = nullptr;
  rect local;          // the rectangle in its own space
  glm::mat4 to_screen{1.0f};
};

// `canvases` in draw order; inactive ones are skipped.
std::vector<ui_element> lay_out(const std::vector<canvas*>& canvases);

// The point in the element's own space, when its matrix can be inverted.
bool to_local(const ui_element& e, glm::vec2 screen_point, glm::vec2& local);

// What a pointer at a screen point reaches: the top-most raycast target
// (an image or label that takes rays, a button, a slider) and the widget it
// belongs to, on itself or its nearest ancestor. `target` alone means the
// pointer is stopped by something that is no widget.
struct ui_hit {
  object* target = nullptr;
  button* on_button = nullptr;
  slider* on_slider = nullptr;
};
ui_hit hit_test(const std::vector<ui_element>& elements, glm::vec2 screen_point);

}  // namespace engine::ui
