// `no`: the camera turner.
// Turns one scene object `a` (the camera's rig) about its vertical axis:
// while `ok` is set it turns with falling angle until it reads 90 degrees,
// while `ok2` is set with rising angle until it reads 270, at 150 degrees per
// game second (so it follows the game-speed setting); `syoumen` and `migi`
// put it at once in the front (0, 180, 0) or side (0, -90, 0) position.
//
// `taiyo` holds the rotation the object is given each frame, as Euler
// degrees; only its y changes after start-up and it is never wrapped, while
// the angle read back from the object is in [0, 360). The bound is tested
// before each frame's step and nothing is clamped, so a turn may pass 90 or
// 270 by up to one frame's step before it stops. The two flags are
// independent: with both set between the bounds the steps cancel.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace pelmo {

class no : public engine::behaviour {
  PELMO_COMPONENT(no)
 public:
  static constexpr float degrees_per_second = 150.0f;

  engine::object_ref a;
  glm::vec3 taiyo{0.0f};
  bool ok = false;
  bool ok2 = false;

  void describe(engine::fields& f) override;
  // Clears `ok` and takes the object's current rotation, so the first
  // frame leaves it where it is.
  void start() override;
  void update() override;
  // Both take effect at the next frame.
  void syoumen() { taiyo = {0.0f, 180.0f, 0.0f}; }
  void migi() { taiyo = {0.0f, -90.0f, 0.0f}; }
};

}  // namespace pelmo
