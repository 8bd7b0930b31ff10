// Tiny scenes for the physics tests: a floor and loose bodies on it, and a
// way to run the world for a while.
#pragma once

#include <functional>

#include "engine/physics/physics_world.h"

namespace physics_test {

using namespace engine::physics;

inline constexpr float dt = 0.02f;

// A fixed box 0.5 thick whose top face is at y = 0.
inline body_desc floor_desc(float half_width = 10.0f) {
  body_desc d;
  d.type = body_type::fixed;
  d.shape = box_shape{{half_width, 0.25f, half_width}};
  d.position = {0.0f, -0.25f, 0.0f};
  return d;
}

inline body_desc ball_desc(glm::vec3 position, float radius = 0.25f, float mass = 1.0f) {
  body_desc d;
  d.shape = sphere_shape{radius};
  d.position = position;
  d.mass = mass;
  d.friction = 0.8f;
  d.rolling_friction = 0.05f;
  return d;
}

inline body_desc box_desc(glm::vec3 position, glm::vec3 half_extents, float mass = 1.0f) {
  body_desc d;
  d.shape = box_shape{half_extents};
  d.position = position;
  d.mass = mass;
  d.friction = 0.8f;
  return d;
}

// Steps for `seconds`, calling `after_step` after each step.
inline void run(physics_world& w, float seconds, const std::function<void()>& after_step = {}) {
  int steps = static_cast<int>(seconds / dt + 0.5f);
  for (int i = 0; i < steps; ++i) {
    w.step(dt);
    if (after_step) after_step();
  }
}

}  // namespace physics_test
