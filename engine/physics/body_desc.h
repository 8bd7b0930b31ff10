// What a body is made of when it is created. Plain values with defaults that
// suit a small loose object; the caller overrides what it needs.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/shape.h"

namespace engine::physics {

enum class body_type : std::uint8_t {
  dynamic,    // moved by forces and contacts
  kinematic,  // moved only by the caller; pushes dynamic bodies, never pushed
  fixed,      // static: never moves (floors, walls)
};

struct body_desc {
  body_type type = body_type::dynamic;
  physics::shape shape = box_shape{};
  // Must be positive for dynamic and kinematic bodies (a kinematic body keeps
  // it for when it is switched back to dynamic); ignored for fixed ones.
  float mass = 1.0f;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

  float friction = 0.5f;
  float rolling_friction = 0.0f;
  float restitution = 0.0f;
  float linear_damping = 0.0f;   // fraction of velocity lost per second
  float angular_damping = 0.0f;

  // A trigger reports contacts but never pushes or blocks anything.
  bool trigger = false;

  // Continuous collision detection, off while the threshold is 0: when a
  // body moves further than the threshold in one step, a sphere of the swept
  // radius is swept along its path so that it cannot pass through thin
  // walls. Thin fast bodies (coins) need it.
  float ccd_motion_threshold = 0.0f;
  float ccd_swept_sphere_radius = 0.0f;

  // A dynamic body falls asleep once its speeds stay below these (units per
  // second, radians per second) for a while; a sleeping body costs almost
  // nothing until something touches or wakes it.
  float sleep_linear_speed = 0.8f;
  float sleep_angular_speed = 1.0f;
  // A body laid where it already rests starts asleep: a dynamic one stays
  // put and costs nothing until something touches or wakes it; a kinematic
  // one wakes nothing it touches until it is first moved.
  bool start_asleep = false;

  // The caller's own key for the body (its object), handed back in contact
  // events, ray hits and user(); the world never reads it.
  std::uint64_t user = 0;
};

}  // namespace engine::physics
