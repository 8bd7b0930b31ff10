// `dosimo`: the menu's data holder.
// The menu's data holder: loads the prize-count and unlock tables when the
// menu scene is built (first run: initialises and stores them), applies the
// opening rule to its own copy of the unlocks, and writes the tables back
// for the collection browser's sales.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/data/progress_tables.h"

namespace pelmo {

// gomi, lomi, hairetu, hozon, kaijyo, kaijyo_hairetu: see progress_tables.
class dosimo : public engine::behaviour, public progress_tables {
  PELMO_COMPONENT(dosimo)
 public:
  int matumoto = 0;  // collection browser page
  int stage = 1;     // stage shown by the carousel

  void describe(engine::fields& f) override;
  // The load runs on creation, before any other component of the menu starts.
  void awake() override { load(); }

  void load();
  // Writes hozon under "A" and kaijyo under "L".
  bool save();
  // Rebuilds hozon from gomi and writes it under "A"; "L" is not touched.
  bool save2();
  // Writes the coin balance under "MONEY".
  bool save4();
  // A sale: what save4 and save2 write, in one transaction, so a kill
  // between them cannot keep both the coins and the prize. False, with the
  // player told, when it was not kept.
  bool save_sale();
};

}  // namespace pelmo
