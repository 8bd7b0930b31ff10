// The settings panel's reset button: puts the three settings back to their
// defaults (game speed 1, prize interval 1, quality 2) and stores them, in
// that order. Main thread only.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/menu/prize_interval_slider.h"
#include "game/menu/quality_slider.h"
#include "game/menu/game_speed_slider.h"

namespace pelmo {

class reset : public engine::behaviour {
  PELMO_COMPONENT(reset)
 public:
  engine::ref<sliderr> playerScript1;
  engine::ref<silderr2> playerScript2;
  engine::ref<silderr3> playerScript3;

  void describe(engine::fields& f) override;

  void Reset();
};

}  // namespace pelmo
