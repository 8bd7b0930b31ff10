// `count`: the counter label.
// A counter shown in a text label, with two companion objects:
//   kuso    adds 1 to `oou`, shows it in `gomi`, shows `migi`, hides `oku`
//   kuso2   shows `oku`
//   ikeru   hides `migi`
//   ikeru2  shows `migi`
// When the scene starts the counter is 0 and `migi` is hidden; the label's
// text and `oku` stay as the scene set them. The counter lives as long as
// the scene and is never stored. What it counts is the scene's choice: the
// operations are bound to controls and animation events.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/ui/text_label.h"

namespace pelmo {

class count : public engine::behaviour {
  PELMO_COMPONENT(count)
 public:
  engine::ref<engine::ui::text_label> gomi;
  std::int32_t oou = 0;
  engine::object_ref migi;
  engine::object_ref oku;

  void describe(engine::fields& f) override;
  void start() override;
  void kuso();
  void kuso2();
  void ikeru();
  void ikeru2();
};

}  // namespace pelmo
