// Position, rotation and scale of an object relative to its parent, and the
// Euler-angle conversions the game reads and writes. The world is
// right-handed with y up; Euler angles are in degrees and compose as
// yaw (y), then pitch (x), then roll (z): q = qy * qx * qz.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct transform {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  glm::mat4 matrix() const;
};

glm::quat quat_from_euler_degrees(glm::vec3 euler);
// Each angle in [0, 360).
glm::vec3 euler_degrees_from_quat(glm::quat q);

}  // namespace engine
