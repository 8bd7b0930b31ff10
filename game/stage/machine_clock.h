// A stage machine's clock: whether the machine runs, and for how many game
// seconds it has run. The machine (the pusher's stroke, the conveyors, the
// feeders, the catch tray) holds still from the scene's start until the
// player pays for the play (`gui::kesi`), so that nothing is pushed,
// dropped or won without a paid play; from the payment on it runs until the
// scene is left. A scene without a stage controller (a rig of machine parts)
// runs from its start, on the game time since the application started.
// Main thread only.
#pragma once

#include "engine/core/behaviour.h"

namespace pelmo {

class gui;

class machine_clock {
 public:
  // Finds the scene's stage controller; call from the part's start().
  void attach(engine::behaviour& part);
  bool running() const;
  // Game seconds since the payment; 0 before it.
  double seconds() const;

 private:
  engine::world* world_ = nullptr;
  engine::ref<gui> screen_;
  bool rig_ = true;
};

}  // namespace pelmo
