// Builds Bullet collision shapes from shape descriptions, checking that every
// size is usable first. Internal to the physics layer and its benchmark.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/shape.h"

class btCollisionShape;

namespace engine::physics {

// Owns the shapes of one body. A compound's children live in `parts`, which
// outlives `root` (members are destroyed in reverse order).
struct bullet_shape {
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  std::unique_ptr<btCollisionShape> root;
  std::string error;  // why root is null
  bullet_shape();
  bullet_shape(bullet_shape&&) noexcept;
  bullet_shape& operator=(bullet_shape&&) noexcept;
  ~bullet_shape();
};

// On a bad description root is null and error says which size is wrong.
bullet_shape make_bullet_shape(const shape& s);

}  // namespace engine::physics
