/*
 * Flattens the canvases' object trees into a list of rectangles with screen matrices, and answers
 * which widget lies under a point. lay_out() fits each canvas and lets visit() descend,
 * multiplying matrices and handing each rectangle to the children. hit_test() reads that list
 * backwards, takes points into element space with to_local(), and then climbs the parents to find
 * the widget.
 */
#include "engine/ui/ui_tree.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"

namespace engine::ui {

namespace {

void visit(object& o, const rect& parent_rect, const glm::mat4& parent_to_screen,
           std::vector<ui_element>& out) {
  // An inactive or dying object cuts off its whole subtree, since its children are not visited.
  if (!o.active_self() || o.destroy_pending()) return;
  auto* r = o.get<rect_transform>();
  rect own;
  if (r) {
    // Placing comes before the local matrix is read below, so the matrix includes whatever placing
    // changes. An object without a rect_transform isn't listed, but its matrix still applies to
    // its children, which get a default rect as parent.
    r->place(parent_rect);
    own = r->placed_rect();
  }
  const glm::mat4 to_screen = parent_to_screen * o.local().matrix();
  if (r) out.push_back({&o, own, to_screen});
  for (object* c : o.children()) visit(*c, own, to_screen, out);
}

bool takes_rays(const object& o) {
  if (o.get<button>() || o.get<slider>()) return true;
  if (const auto* i = o.get<image>(); i && i->raycast_target()) return true;
  if (const auto* t = o.get<text_label>(); t && t->raycast_target()) return true;
  return false;
}

}  // namespace

std::vector<ui_element> lay_out(const std::vector<canvas*>& canvases) {
  std::vector<ui_element> out;
  for (canvas* c : canvases) {
    object& root = c->owner();
    if (!root.active_self() || root.destroy_pending()) continue;
    c->fit_to_screen();
    const rect own = c->local_rect();
    const glm::mat4 to_screen = root.local().matrix();
    for (object* child : root.children()) visit(*child, own, to_screen, out);
  }
  return out;
}

bool to_local(const ui_element& e, glm::vec2 screen_point, glm::vec2& local) {
  // The rectangle lies in its own z = 0 plane; only the 2D part matters.
  const glm::mat3 m(glm::vec3(e.to_screen[0].x, e.to_screen[0].y, 0.0f),
                    glm::vec3(e.to_screen[1].x, e.to_screen[1].y, 0.0f),
                    glm::vec3(e.to_screen[3].x, e.to_screen[3].y, 1.0f));
  // A zero scale on an axis flattens the element and leaves no inverse; hit_test() then passes it
  // over.
  if (glm::determinant(m) == 0.0f) return false;
  local = glm::vec2(glm::inverse(m) * glm::vec3(screen_point, 1.0f));
  return true;
}

ui_hit hit_test(const std::vector<ui_element>& elements, glm::vec2 screen_point) {
  ui_hit hit;
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    glm::vec2 local;
    if (!takes_rays(*it->obj) || !to_local(*it, screen_point, local) || !it->local.contains(local))
      continue;
    hit.target = it->obj;
    break;
  }
  // A label on a button's child thus leads to the button. The climb stops at the nearest object
  // with either widget; if there is none, both stay null while target remains set.
  for (object* o = hit.target; o; o = o->parent()) {
    hit.on_button = o->get<button>();
    hit.on_slider = o->get<slider>();
    if (hit.on_button || hit.on_slider) break;
  }
  return hit;
}

}  // namespace engine::ui
