// `silderr2`: the prize-interval slider.
// The prize-interval setting, on the settings panel's second slider: game
// seconds between two drops of a stage's regular feeder. Shows the stored
// interval ("TEST2", 1 when absent) when the menu is built and stores the
// value when the slider changes (`douda`) or is reset. The interval is
// shared as `s2`, which the feeder reads after every drop. Main thread only.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/ui/slider.h"
#include "game/data/game_settings.h"

namespace pelmo {

class silderr2 : public engine::behaviour {
  PELMO_COMPONENT(silderr2)
 public:
  static constexpr float default_value = 1.0f;
  static inline float& s2 = game_settings::prize_interval;

  engine::ref<engine::ui::slider> slid2;

  static void describe_statics(engine::fields& f) { f("s2", s2); }
  void describe(engine::fields& f) override;
  // The start-up steps run when the menu is built rather than at its first
  // frame: the menu hides the settings panel as it starts, and a hidden
  // object gets no start, yet a stage needs the shared value published.
  void awake() override;

  void douda();
  void reset();
};

}  // namespace pelmo
