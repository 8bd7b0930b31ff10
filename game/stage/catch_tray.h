// `bbbb`: the catch tray.
// The catch tray under a machine's front ledge. Every body that lands in it
// is looked at once:
//   - a lock (tag "lock") that lands while the next stage is still locked
//     opens it and plays the unlock animation "ike" on `anime`, once a scene;
//   - a prize (tag "kasi") or lock is counted under the number its name
//     gives ("49", or a bundle "butu,1,1,5": one of each listed), removed,
//     the tables are stored at once (the count and an unlock of the same
//     landing in one write), then the catch sound plays and the prize panel
//     is refreshed. A catch the store does not keep is undone: the tables go
//     back to what is stored, no sound or unlock animation plays, and the
//     player is told (save_notice);
//   - a weight (tags "omori1" to "omori4") fires its animation "otita" on
//     `anime1`, `anime2`, `anime4`, or lets `anime3` fall under physics.
// Each counted catch and each opened stage is also shown on the stage
// screen by `cards` (catch_cards.h), when the scene gives one.
// Anything else (coins, the machine's parts) is ignored, and so is
// everything that lands before the play is paid (machine_clock.h): nothing
// is won without a paid play.
#pragma once

#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/physics/rigid_body.h"
#include "game/data/stage_data_holder.h"
#include "game/stage/catch_cards.h"
#include "game/stage/machine_clock.h"
#include "game/stage/stage_screen.h"

namespace pelmo {

class bbbb : public engine::behaviour {
  PELMO_COMPONENT(bbbb)
 public:
  engine::sound_clip tore, tore2, tore3;
  engine::ref<engine::sound_source> tama;
  engine::object_ref anime1;
  engine::object_ref anime2;
  engine::ref<engine::physics::rigid_body> anime3;
  engine::object_ref anime4;
  engine::ref<ransu> playerScript;
  engine::ref<gui> playerScript2;
  engine::object_ref anime;
  int suji = 0;
  int str = 0;
  bool saisyo = false;
  engine::ref<catch_cards> cards;

  void describe(engine::fields& f) override;
  void start() override;
  void contact_begin(const engine::contact& c) override;

 private:
  // Opens the next stage in the table; true when it did.
  bool unlock(const std::string& tag);
  // Removes the body and counts what it names; true when anything is to
  // be stored.
  bool count_catch(engine::object& body);
  void store_catch(bool opened, bool counted);
  void react_to_weight(const std::string& tag);
  // Counts item n; false (logged) when n is no item number. `first_time`
  // is set when the item had never been caught.
  bool count_item(engine::object& body, std::string_view piece, int* n_out, bool* first_time);

  machine_clock clock_;
  // What the last counted body counted, for the screen to show once stored.
  std::vector<int> caught_items_;
  bool caught_first_ = false;
};

}  // namespace pelmo
