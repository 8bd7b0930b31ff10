/*
 * Turns anchors, pivot and size into a local position, and turns a position moved by other code
 * back into an anchored position. Layout starts in relayout: layout_parent_rect climbs the
 * ancestors and places them from the top down, then place handles this rectangle. Except on a root
 * canvas, placed_rect uses the parent size that place stored, so place has to run first.
 */
#include "engine/ui/rect_transform.h"

#include <limits>

#include "engine/core/fields.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

namespace {

canvas* root_canvas_of(const object& o) { return o.parent() ? nullptr : o.get<canvas>(); }

}  // namespace

void rect_transform::describe(fields& f) {
  f("anchor_min", anchor_min_);
  f("anchor_max", anchor_max_);
  f("anchored_position", anchored_position_);
  f("size_delta", size_delta_);
  f("pivot", pivot_);
}

void rect_transform::on_attach() { relayout(); }

void rect_transform::relayout() {
  // A root canvas places its own object.
  if (root_canvas_of(owner())) return;
  place(layout_parent_rect(owner()));
}

glm::vec2 rect_transform::reference_point(const rect& parent_rect) const {
  // With x anchors 0 and 1 in a parent from -540 to 540 and a pivot of 0.25, the point is -540 +
  // 0.25 * 1080 = -270.
  return parent_rect.at(anchor_min_ + (anchor_max_ - anchor_min_) * pivot_);
}

void rect_transform::place(const rect& parent_rect) {
  glm::vec3& p = owner().local().position;
  // Exact comparison is enough, because written_local_ holds the very values stored last time.
  // Before the first layout placed_ is false, so the object's starting position cannot overwrite
  // the anchored position.
  if (placed_ && (p.x != written_local_.x || p.y != written_local_.y))
    anchored_position_ = glm::vec2(p) - reference_point(parent_rect);
  parent_size_ = parent_rect.size();
  const glm::vec2 at = reference_point(parent_rect) + anchored_position_;
  p.x = at.x;
  p.y = at.y;
  written_local_ = at;
  placed_ = true;
}

rect rect_transform::placed_rect() const {
  if (const canvas* c = root_canvas_of(owner())) return c->local_rect();
  const glm::vec2 size = parent_size_ * (anchor_max_ - anchor_min_) + size_delta_;
  // The pivot is the origin: a width of 200 with pivot 0.25 runs from -50 to 150.
  const glm::vec2 min = -pivot_ * size;
  return {min, min + size};
}

rect rect_transform::local_rect() {
  relayout();
  return placed_rect();
}

glm::vec2 rect_transform::anchored_position() {
  relayout();
  return anchored_position_;
}

// The anchored position and size_delta keep their numbers, so new anchors can move or resize the
// rectangle.
void rect_transform::set_anchor_min(glm::vec2 a) {
  change([&] { anchor_min_ = a; });
}

void rect_transform::set_anchor_max(glm::vec2 a) {
  change([&] { anchor_max_ = a; });
}

void rect_transform::set_anchors(glm::vec2 min, glm::vec2 max) {
  change([&] {
    anchor_min_ = min;
    anchor_max_ = max;
  });
}

void rect_transform::set_anchored_position(glm::vec2 p) {
  change([&] { anchored_position_ = p; });
}

void rect_transform::set_size_delta(glm::vec2 s) {
  change([&] { size_delta_ = s; });
}

void rect_transform::set_pivot(glm::vec2 p) {
  change([&] { pivot_ = p; });
}

glm::vec3 rect_transform::local_position() {
  relayout();
  return owner().local().position;
}

void rect_transform::set_local_position(glm::vec3 p) {
  change([&] { owner().local().position = p; });
}

rect layout_parent_rect(object& o) {
  object* p = o.parent();
  if (!p) return {};
  if (canvas* c = root_canvas_of(*p)) {
    c->fit_to_screen();
    return c->local_rect();
  }
  if (auto* r = p->get<rect_transform>()) {
    // The recursion ends at a root canvas, at a parent without a rectangle or at the top of the
    // tree.
    r->place(layout_parent_rect(*p));
    return r->placed_rect();
  }
  return {};
}

screen_rect screen_rect_of(rect_transform& r) {
  const rect local = r.local_rect();
  const glm::mat4 m = r.owner().world_matrix();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec2 corner : {local.min, local.max, glm::vec2(local.min.x, local.max.y),
                                 glm::vec2(local.max.x, local.min.y)}) {
    // Rotation can make any corner the outermost one, so all four are transformed.
    const glm::vec2 s(m * glm::vec4(corner, 0.0f, 1.0f));
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::pair<glm::vec2, glm::vec2> safe_area_anchors(const screen_rect& safe, int screen_width,
                                                  int screen_height) {
  if (screen_width <= 0 || screen_height <= 0) return {glm::vec2(0.0f), glm::vec2(1.0f)};
  const glm::vec2 screen(static_cast<float>(screen_width), static_cast<float>(screen_height));
  return {glm::vec2(safe.x, safe.y) / screen,
          glm::vec2(safe.x + safe.width, safe.y + safe.height) / screen};
}

}  // namespace engine::ui
