// `un`: the camera controls.
// The camera controls' side of `no`: each operation, bound to an on-screen
// control, acts on the `no` of `playerScript`. `kaim`/`kaan` start and stop
// the turn towards 90 degrees, `kaim2`/`kaan2` the turn towards 270 (bound
// to a control's press and release, the camera turns while it is held);
// `syou` jumps to the front position, `yoko` to the side position.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/stage/camera_turner.h"

namespace pelmo {

class un : public engine::behaviour {
  PELMO_COMPONENT(un)
 public:
  engine::ref<no> playerScript;

  void describe(engine::fields& f) override;
  void kaim();
  void kaan();
  void kaim2();
  void kaan2();
  void syou();
  void yoko();

 private:
  // The `no` driven, or nullptr (logged) when the scene set none.
  no* turner(const char* operation);
};

}  // namespace pelmo
