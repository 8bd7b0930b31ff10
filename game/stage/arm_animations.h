// `anime`: the arm's animations.
// Fires the arm's two animations: `go1` the trigger "go", `go2` the trigger
// "go2", on the animator of `arm`. Bound in the scenes to controls or to
// animation events.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace pelmo {

class anime : public engine::behaviour {
  PELMO_COMPONENT(anime)
 public:
  engine::object_ref arm;

  void describe(engine::fields& f) override;
  void go1();
  void go2();
};

}  // namespace pelmo
