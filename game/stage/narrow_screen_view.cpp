/*
 * Resolves the two markers and the camera once in start() and compares the markers' positions in
 * every update(). A missing part is logged once at the start, and update() then returns early each
 * frame.
 */
#include "game/stage/narrow_screen_view.h"

#include "engine/core/log.h"

namespace pelmo {

namespace {
engine::ref<engine::ui::rect_transform> rect_of(const engine::object_ref& o) {
  // An empty reference gives an empty result, which start() reports together with a missing
  // rectangle.
  engine::object* obj = o.get();
  return obj ? obj->get_ref<engine::ui::rect_transform>() : engine::ref<engine::ui::rect_transform>();
}
}  // namespace

void SABUN::describe(engine::fields& f) {
  f("sabu1", sabu1);
  f("sabu2", sabu2);
  f("rectTransform1", rectTransform1);
  f("rectTransform2", rectTransform2);
  f("cam", cam);
}

void SABUN::start() {
  rectTransform1 = rect_of(sabu1);
  rectTransform2 = rect_of(sabu2);
  cam = owner().get_ref<engine::render::camera>();
  if (!rectTransform1 || !rectTransform2 || !cam)
    engine::log_error("SABUN on \"" + owner().path() +
                      "\": needs two marker rectangles and a camera on its object; the view stays as it is");
}

void SABUN::update() {
  engine::ui::rect_transform* r1 = rectTransform1.get();
  engine::ui::rect_transform* r2 = rectTransform2.get();
  engine::render::camera* c = cam.get();
  if (!r1 || !r2 || !c) return;
  // Markers at x 100 and 130 differ by 30 and widen the view; at 100 and 129 they do not.
  if (r2->local_position().x - r1->local_position().x >= threshold) c->field_of_view = wide_field_of_view;
}

}  // namespace pelmo
