// Continuous collision detection sized to a body. A body that moves less
// than half its thinnest side in a step cannot pass through a wall, however
// thin: at the end of the step it is still more in front of the wall than
// behind it, and the contact pushes it back. Only faster moves need the
// sweep, and each sweep costs a cast against everything near the path, so
// a body's threshold is its own thinnest half-size (a coin's 0.03, a big
// prize's 0.3) rather than the thinnest body's. Bullet sweeps convex bodies
// only: a body of several colliders (a compound) is never swept.
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/shape.h"

namespace engine::physics {

struct continuous_detection {
  float motion_threshold = 0.0f;    // sweep when a step moves the body further
  float swept_sphere_radius = 0.0f;  // the sphere swept along the move
};

// Half the size of the box around the shape in its own frame (compound
// children placed and turned).
glm::vec3 bounding_half_extents(const shape& s);

// The threshold is the smallest half extent. The swept sphere is a little
// smaller than the middle one: a coin sweeps a sphere nearly as wide as
// itself (0.3 for a radius of 0.35, measured against edge-first drops,
// docs/performance.md), a ball nearly its own.
continuous_detection continuous_detection_for(const shape& s);

}  // namespace engine::physics
