// A change in which bodies touch, found by comparing one step's touching
// pairs with the previous step's.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/body_id.h"

namespace engine::physics {

enum class contact_kind : std::uint8_t { begin, end };

struct contact_event {
  contact_kind kind = contact_kind::begin;
  body_id a;  // always a < b
  body_id b;
  // The bodies' user keys, so that an end can be mapped back to its objects
  // even when it is reported because one of the bodies was removed.
  std::uint64_t user_a = 0;
  std::uint64_t user_b = 0;
  // The deepest point of the contact in world space and the contact normal
  // pointing from a towards b; for an end, those of the last touching step.
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

}  // namespace engine::physics
