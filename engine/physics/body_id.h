// A handle to a body of a physics_world. The pair (index, generation) names
// one body for its whole life: once the body is removed its slot may be
// reused, but with a new generation, so an old handle never names the new
// body. A default handle names nothing. Handles order by index first, which
// is the stable order that contact events are delivered in.
#pragma once

#include <compare>
#include <cstdint>

namespace engine::physics {

struct body_id {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a body

  // False only for the default handle; a removed body's handle stays
  // non-empty but every world call on it does nothing (see physics_world).
  explicit operator bool() const { return generation != 0; }
  friend auto operator<=>(const body_id&, const body_id&) = default;
};

}  // namespace engine::physics
