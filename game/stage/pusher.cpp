/*
 * Places the plate from its starting point and the clock alone, never from its last position, so
 * no error builds up over a long play.
 */
#include "game/stage/pusher.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"

namespace pelmo {

void PusherScript::start() {
  initPosition = owner().world_position();
  clock_.attach(*this);
}

void PusherScript::update() {
  const double t = clock_.seconds();
  // One full stroke takes 2 pi / 1.15, about 5.5 game seconds; the sine is worked out in double
  // and narrowed last.
  newPosition = initPosition + glm::vec3(0.0f, 0.0f, static_cast<float>(0.5 * std::sin(1.15 * t)));
  if (auto* body = owner().get<engine::physics::rigid_body>()) body->move_position(newPosition);
}

}  // namespace pelmo
