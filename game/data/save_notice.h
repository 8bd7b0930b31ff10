// `save_notice`: tells the player, over whatever screen is up, that the
// game could not save what they just did (a write the store did not keep;
// the game has undone it, so what is shown is what is stored), or that it
// cannot save at all (the data folder cannot be written: what is stored was
// read and is left as it is). One notice at a time; it stays, across scene
// loads, until the player taps OK. Its statics are what the automation and
// tests read: `get save_notice.failures`, `get save_notice.can_save`.
// Main thread only.
#pragma once

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/ui/text_label.h"

namespace engine {
class world;
}

namespace pelmo {

class save_notice : public engine::behaviour {
  PELMO_COMPONENT(save_notice)
 public:
  // Writes the store did not keep since the game started.
  static int failures;
  // False once the store has said it cannot write at all.
  static bool can_save;

  // What the notice says: 0 a write failed, 1 saving is not possible.
  int kind = 0;
  engine::ref<engine::ui::text_label> title;
  engine::ref<engine::ui::text_label> message;
  engine::ref<engine::ui::text_label> ok_label;

  static void describe_statics(engine::fields& f) {
    f("failures", failures);
    f("can_save", can_save);
  }
  void describe(engine::fields& f) override;
  void start() override;
  // The OK button: the notice goes.
  void tojiru();
};

// A write the store did not keep (`what` names the player's action for the
// log): logged, counted, and the notice shown if it is not up already.
void report_save_failure(engine::world& w, std::string_view what);

// Once, when the game finds it cannot save at all (a store open only for
// reading): logged, can_save turns false, and the notice shown.
void report_saving_impossible(engine::world& w, std::string_view why);

}  // namespace pelmo
