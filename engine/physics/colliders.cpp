/*
 * Reports colliders to their world's physics system as they attach, detach or change activity, and
 * turns their fields into shapes at a given scale. In a world without that service these calls do
 * nothing. The sign of a scale is dropped except for hulls, whose points it mirrors.
 */
#include "engine/physics/colliders.h"

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace engine::physics {

namespace {
physics_system* system_of(const component& c) {
  return c.owner().owner_world().service<physics_system>();
}
float widest(glm::vec2 v) { return std::max(std::abs(v.x), std::abs(v.y)); }
}  // namespace

void collider::on_attach() {
  if (auto* s = system_of(*this)) s->collider_attached(*this);
}

void collider::on_detach() {
  if (auto* s = system_of(*this)) s->collider_detached(*this);
}

void collider::on_active_changed(bool active) {
  if (auto* s = system_of(*this)) {
    if (active) s->collider_attached(*this);
    else s->collider_detached(*this);
  }
}

void collider::set_trigger(bool on) {
  is_trigger = on;
  if (auto* s = system_of(*this)) {
    // Runs before the lookup so that a body still pending exists when body_of is asked for it.
    s->build_pending();
    if (body_id id = s->body_of(owner())) s->simulation().set_trigger(id, on);
  }
}

shape box_collider::make_shape(glm::vec3 scale) const {
  return box_shape{glm::abs(size * scale) * 0.5f};
}

shape sphere_collider::make_shape(glm::vec3 scale) const {
  const glm::vec3 s = glm::abs(scale);
  // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, -3, 2) gives
  // 1.5.
  return sphere_shape{radius * std::max({s.x, s.y, s.z})};
}

shape capsule_collider::make_shape(glm::vec3 scale) const {
  const float r = radius * widest({scale.x, scale.z});
  // Radius and height scale apart: 0.5 and 2 at scale (3, 1, 1) give 1.5 and 2.
  return capsule_shape{r, height * std::abs(scale.y)};
}

shape cylinder_collider::make_shape(glm::vec3 scale) const {
  const float r = radius * widest({scale.x, scale.z});
  return cylinder_shape{r, 0.5f * height * std::abs(scale.y)};
}

shape hull_collider::make_shape(glm::vec3 scale) const {
  convex_hull_shape h;
  for (glm::vec3 p : points) h.points.push_back(p * scale);
  return h;
}

}  // namespace engine::physics
