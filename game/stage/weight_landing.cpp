#include "game/stage/weight_landing.h"

#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "game/stage/fire_trigger.h"

namespace pelmo {

namespace {
// A collider of the body that `o` owns: on `o`, or on a descendant that
// carries no body of its own (the parts of a compound).
engine::physics::collider* collider_of_body(const engine::object& o) {
  if (auto* c = o.get<engine::physics::collider>()) return c;
  for (const engine::object* child : o.children()) {
    if (child->get<engine::physics::rigid_body>()) continue;
    if (auto* c = collider_of_body(*child)) return c;
  }
  return nullptr;
}
}  // namespace

void omori::contact_begin(const engine::contact& c) {
  if (c.other_tag != "omori1") return;
  if (auto* body = dynamic_cast<engine::physics::rigid_body*>(c.other_body)) body->set_kinematic(true);
  // Every collider of a body shares its trigger switch, so any one of them
  // stands for the one that touched.
  if (engine::object* weight = c.other.get())
    if (auto* collider = collider_of_body(*weight)) collider->set_trigger(true);
  fire_trigger(ita, "otita");
}

}  // namespace pelmo
