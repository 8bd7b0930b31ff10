// The root of a UI tree. A canvas lays its tree out in a reference
// resolution (1080x1920 unless the scene says otherwise) scaled to the
// screen: "scale with screen size", matching width and height by `match`
// (0 follows the width, 1 the height, 0.5 the geometric mean of the two):
//
//   scale = 2 ^ lerp(log2(screen_w / ref_w), log2(screen_h / ref_h), match)
//
// The canvas rectangle is the screen in reference pixels (screen / scale),
// pivot at its centre. The canvas owns its object's transform: it stands at
// the screen's centre scaled by `scale`, so that the world position of
// every object of the tree is in screen pixels, origin bottom-left.
//
// Only a canvas on a root object (no parent) lays out and draws a tree.
// Canvases are drawn in `sort_order`, then in the order they were made; a
// later canvas is on top. Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class canvas : public component {
  PELMO_COMPONENT(canvas)
 public:
  void describe(fields& f) override;
  void on_attach() override;

  glm::vec2 reference_resolution() const { return reference_resolution_; }
  float match() const { return match_; }
  int sort_order() const { return sort_order_; }
  void set_sort_order(int order) { sort_order_ = order; }

  // Screen pixels per reference pixel for the current screen.
  float scale_factor() const;
  // The canvas rectangle in its own space (reference pixels, centre 0,0).
  rect local_rect() const;
  // Puts the object at the screen's centre with the scale factor.
  void fit_to_screen();

 private:
  glm::vec2 screen_size() const;

  glm::vec2 reference_resolution_{1080.0f, 1920.0f};
  float match_ = 0.5f;
  int sort_order_ = 0;
};

}  // namespace engine::ui
