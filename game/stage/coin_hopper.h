// The coin hopper at the back of a machine: keeps the coin bed full. Coins
// that leave the machine (over the ledge, into a gutter) are replaced one
// at a time, dropped onto the pusher plate in front of its back wall, as a
// real pusher's hopper pays coins onto the plate; the plate then shoves
// them off its front edge into the bed.
//
// Scene fields: `coin` (the coin template), `drop_min` and `drop_max` (the
// corners of the box, in world coordinates, where a new coin appears; it
// falls from there), `interval` (game seconds between two drops, at most
// one a physics step), `full` (the number of coins the machine keeps; 0
// takes the number in the machine when the scene starts) and `seed` (the
// hopper draws its drop points from a generator of its own, so the
// feeders' shared random numbers are not disturbed). Like the rest of the
// machine it holds still until the play is paid (machine_clock.h).
#pragma once

#include <random>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/template_library.h"
#include "game/stage/machine_clock.h"

namespace pelmo {

class coin_hopper : public engine::behaviour {
  PELMO_COMPONENT(coin_hopper)
 public:
  engine::template_ref coin;
  glm::vec3 drop_min{0.0f};
  glm::vec3 drop_max{0.0f};
  float interval = 0.25f;
  int full = 0;
  int seed = 1;

  void describe(engine::fields& f) override;
  void start() override;
  void fixed_update() override;

  // Coins in the machine now.
  int coins() const;

 private:
  float uniform(float lo, float hi);

  float timeleft_ = 0.0f;
  std::minstd_rand random_;
  machine_clock clock_;
};

}  // namespace pelmo
