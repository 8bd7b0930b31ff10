// `sliderr`: the game-speed slider.
// The game-speed setting, on the settings panel's first slider: shows the
// stored speed ("TEST", 1 when absent) and sets the global time scale to it
// when the menu is built, keeps the time scale at the slider's value every
// frame while the slider is shown, and stores the value when the slider
// changes (`douda`) or is reset. The speed is shared as `s1`, which a stage
// reads when it starts. Main thread only.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/ui/slider.h"
#include "game/data/game_settings.h"

namespace pelmo {

class sliderr : public engine::behaviour {
  PELMO_COMPONENT(sliderr)
 public:
  static constexpr float default_value = 1.0f;
  static inline float& s1 = game_settings::game_speed;

  engine::ref<engine::ui::slider> slid1;

  static void describe_statics(engine::fields& f) { f("s1", s1); }
  void describe(engine::fields& f) override;
  // The start-up steps run when the menu is built rather than at its first
  // frame: the menu hides the settings panel as it starts, and a hidden
  // object gets no start, yet a stage needs the shared value published.
  void awake() override;
  void update() override;

  void douda();
  void reset();
};

}  // namespace pelmo
