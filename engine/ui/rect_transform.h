// The rectangle of a UI object, laid out like Unity's RectTransform:
//
//   anchor_min, anchor_max  corners of the anchor box, 0..1 within the
//                           parent's rectangle (bottom-left 0,0; top-right 1,1)
//   size_delta              size minus the anchor box's size (reference pixels);
//                           with both anchors equal it is simply the size
//   pivot                   the point of the rectangle (0..1 within it) that
//                           the object's position stands on, and the centre
//                           of its rotation and scale
//   anchored_position       where the pivot stands relative to the anchor
//                           reference point, the point of the anchor box at
//                           `pivot`
//
// The object's transform follows: its local position is the pivot's place
// in the parent's space (origin at the parent's pivot), written whenever the
// rectangle is laid out, and its rotation and scale turn and scale the
// rectangle about the pivot. Code that moves the object's transform instead
// (a slide, set_world_position) is taken over at the next layout: the
// anchored position becomes whatever the new local position means. So the
// two are one state seen two ways, as in Unity.
//
// Layout happens on demand (every getter below that depends on the parent
// lays out this rectangle and its ancestors first) and for the whole tree at
// the UI input and render steps. Only rectangles under a canvas (see
// canvas.h) have a size in screen pixels; one outside any canvas is laid out
// in a parent rectangle of no size. Main thread only.
#pragma once

#include <utility>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/platform_info.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class rect_transform : public component {
  PELMO_COMPONENT(rect_transform)
 public:
  void describe(fields& f) override;
  void on_attach() override;

  glm::vec2 anchor_min() const { return anchor_min_; }
  glm::vec2 anchor_max() const { return anchor_max_; }
  glm::vec2 anchored_position();
  glm::vec2 size_delta() const { return size_delta_; }
  glm::vec2 pivot() const { return pivot_; }
  void set_anchor_min(glm::vec2 a);
  void set_anchor_max(glm::vec2 a);
  void set_anchors(glm::vec2 min, glm::vec2 max);
  void set_anchored_position(glm::vec2 p);
  void set_size_delta(glm::vec2 s);
  void set_pivot(glm::vec2 p);

  // The rectangle in its own space (reference pixels; the pivot at 0,0).
  rect local_rect();
  glm::vec2 size() { return local_rect().size(); }
  // The local position of the pivot (the object's transform position).
  glm::vec3 local_position();
  void set_local_position(glm::vec3 p);

  // Lays the rectangle out in `parent_rect` (the parent's own rectangle,
  // in the parent's space): takes over a transform moved by code, then
  // writes the transform. Called by the layout passes.
  void place(const rect& parent_rect);
  // The rectangle laid out with the current parent size, without a new
  // layout.
  rect placed_rect() const;

 private:
  glm::vec2 reference_point(const rect& parent_rect) const;
  void relayout();
  // Takes over any move of the transform, makes the change, and writes the
  // transform again, so the change shows at once.
  template <class F>
  void change(F&& make_change) {
    relayout();
    make_change();
    relayout();
  }

  glm::vec2 anchor_min_{0.5f};
  glm::vec2 anchor_max_{0.5f};
  glm::vec2 anchored_position_{0.0f};
  glm::vec2 size_delta_{100.0f};
  glm::vec2 pivot_{0.5f};

  bool placed_ = false;
  glm::vec2 written_local_{0.0f};  // the transform x, y that layout last wrote
  glm::vec2 parent_size_{0.0f};
};

// The rectangle that `o`'s anchors refer to, in its parent's space: the
// canvas rectangle under a root canvas, the parent's own rectangle under
// another rectangle, nothing (size 0 at the origin) otherwise. Lays out the
// ancestors on the way.
rect layout_parent_rect(object& o);

// The axis-aligned bounds of a rectangle on the screen, in screen pixels
// with the origin at the bottom-left (the safe area's convention).
screen_rect screen_rect_of(rect_transform& r);

// Anchors that make a rectangle of zero offsets, under a canvas that covers
// the screen, cover exactly the safe area: (x / W, y / H) and
// ((x + width) / W, (y + height) / H). A screen of no size gives (0,0), (1,1).
std::pair<glm::vec2, glm::vec2> safe_area_anchors(const screen_rect& safe, int screen_width,
                                                  int screen_height);

}  // namespace engine::ui
