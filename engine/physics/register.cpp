/*
 * Adds the rigid body, the five collider types and the physics settings to the registry, one call
 * per type; a new component needs its own.
 */
#include "engine/physics/register.h"

#include "engine/core/registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"

namespace engine::physics {

void register_physics_components(component_registry& r) {
  r.add<rigid_body>();
  r.add<box_collider>();
  r.add<sphere_collider>();
  r.add<capsule_collider>();
  r.add<cylinder_collider>();
  r.add<hull_collider>();
  r.add<physics_settings>();
}

}  // namespace engine::physics
