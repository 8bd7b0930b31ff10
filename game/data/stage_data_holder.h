// `ransu`: the stage's data holder.
// The stage's data holder: loads the prize-count and unlock tables when the
// stage scene is built (before the stage screen starts and shows the first
// prize), and stores both after every catch.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/data/progress_tables.h"

namespace pelmo {

// gomi, lomi, hairetu, hozon, kaijyo, kaijyo_hairetu: see progress_tables.
class ransu : public engine::behaviour, public progress_tables {
  PELMO_COMPONENT(ransu)
 public:
  int ransuu = 0;  // slot of the prize shown in the prize panel

  void describe(engine::fields& f) override;
  // Loaded in awake so that it is in place before any start-up of the stage.
  void awake() override { load(); }

  void load();
  // After a catch: rebuilds both texts from the tables, then save(). When
  // they were not kept (the player is told), the tables go back to what is
  // stored, and the answer is false.
  bool ha();
  bool save();
};

}  // namespace pelmo
