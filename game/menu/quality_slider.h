// `silderr3`: the quality slider.
// The quality setting, on the settings panel's third slider: the engine's
// quality level 0, 1 or 2 (three graphics presets, the lower the lighter).
// Unlike the other two it loads on creation, before the menu's first frame,
// and applies the stored level ("TEST3", 2 when absent) at once; a change
// of the slider (`douda`) stores and applies it. A reset stores the default
// and moves the slider, but the level is applied only by the next `douda`
// or menu load. Shared as `s3`. Main thread only.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/ui/slider.h"
#include "game/data/game_settings.h"

namespace pelmo {

class silderr3 : public engine::behaviour {
  PELMO_COMPONENT(silderr3)
 public:
  static constexpr float default_value = 2.0f;
  static inline float& s3 = game_settings::quality;

  engine::ref<engine::ui::slider> slid3;

  static void describe_statics(engine::fields& f) { f("s3", s3); }
  void describe(engine::fields& f) override;
  void awake() override;

  void douda();
  void reset();
  // Sets the engine's quality level to `s3` when it is exactly 0, 1 or 2;
  // any other value leaves the level as it is.
  void henkou();
};

}  // namespace pelmo
