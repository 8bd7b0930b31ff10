// The clink of coins falling over the ledge: on the catch tray and the
// gutters, every coin (tag "coin") that lands plays one of `clips` through
// `tama`, taking them in turn so a shower of coins does not sound like one
// sample repeated. Coins often fall several in one step; a clink within
// `gap` game seconds of the last one is skipped, so a shower stays a
// rattle, not a roar.
#pragma once

#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace pelmo {

class coin_chime : public engine::behaviour {
  PELMO_COMPONENT(coin_chime)
 public:
  std::vector<engine::sound_clip> clips;
  engine::ref<engine::sound_source> tama;
  float gap = 0.07f;

  void describe(engine::fields& f) override;
  void contact_begin(const engine::contact& c) override;

 private:
  double last_ = -1e9;
  std::size_t next_ = 0;
};

}  // namespace pelmo
