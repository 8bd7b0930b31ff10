// `PusherScript`: the pusher plate.
// The pusher plate: slides back and forth along the world z axis on a sine
// stroke, z0 + 0.5 sin(1.15 t) with t the machine's game seconds since the
// play was paid (machine_clock.h; it follows the time scale), moved through
// physics so that it shoves what lies in front of it. Until the payment it
// rests at z0, where the stroke then starts without a jump.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/stage/machine_clock.h"

namespace pelmo {

class PusherScript : public engine::behaviour {
  PELMO_COMPONENT(PusherScript)
 public:
  glm::vec3 initPosition{0.0f};
  glm::vec3 newPosition{0.0f};

  void describe(engine::fields& f) override {
    f("initPosition", initPosition);
    f("newPosition", newPosition);
  }
  void start() override;
  void update() override;

 private:
  machine_clock clock_;
};

}  // namespace pelmo
