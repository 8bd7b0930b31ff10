// The scene side of physics: a rigid body on an object, built from the
// colliders on the object and on those of its descendants that carry no
// body of their own (a compound). An object with colliders and no body
// (itself or above it) is fixed scenery: floors, walls, the tray.
//
// Scene fields: `mass` (1), `kinematic` (false: moved only by code, pushing
// what it meets), `friction` (0.5), `restitution` (0), `linear_damping`,
// `angular_damping` (0), `continuous` (false: sweep a sphere along moves
// longer than half the body's thinnest side in a step, so that thin fast
// bodies like coins cannot pass through walls; continuous_detection.h),
// `sleep_speed` (0.8 units/s), `sleep_spin` (2.5 rad/s: below both for a
// while, a body sleeps; the values that let a settled coin heap sleep,
// docs/performance.md "Physics"), `start_asleep` (false: a body laid where it
// already rests starts asleep, still and free until something touches it).
//
// The body is made by the physics system the first time it is needed after
// the object is live (so that every collider below it is there), and leaves
// the world when the object is freed. Main thread only.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/physics/body_id.h"

namespace engine::physics {

class physics_system;

class rigid_body : public component {
  PELMO_COMPONENT(rigid_body)
 public:
  float mass = 1.0f;
  bool kinematic_on_start = false;
  float friction = 0.5f;
  float restitution = 0.0f;
  float linear_damping = 0.0f;
  float angular_damping = 0.0f;
  bool continuous = false;
  float sleep_speed = 0.8f;
  float sleep_spin = 2.5f;
  bool start_asleep = false;

  void describe(fields& f) override;
  void on_attach() override;
  void on_detach() override;
  // A hidden object's body leaves the world; shown again, it is built anew.
  void on_active_changed(bool active) override;

  glm::vec3 velocity() const;
  void set_velocity(glm::vec3 v);
  // Adds the acceleration for the next physics step, whatever the mass.
  void add_acceleration(glm::vec3 a);
  // A physics-driven move to `position` over the next step: what lies on the
  // body or in its way is carried or pushed.
  void move_position(glm::vec3 position);
  bool kinematic() const;
  void set_kinematic(bool on);
  bool sleeping() const;
  bool trigger() const;

  body_id id() const { return id_; }

 private:
  friend class physics_system;
  physics_system* system_ = nullptr;
  body_id id_;
};

}  // namespace engine::physics
