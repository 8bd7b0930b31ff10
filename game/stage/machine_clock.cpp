/*
 * Keeps no time of its own: attach() remembers the world and its gui, and running() and seconds()
 * read the payment from that gui on each call.
 */
#include "game/stage/machine_clock.h"

#include "engine/core/world.h"
#include "game/stage/stage_screen.h"

namespace pelmo {

void machine_clock::attach(engine::behaviour& part) {
  world_ = &part.the_world();
  gui* screen = world_->first<gui>();
  // Decided once, here: a gui that goes away later stops the clock instead of turning the scene
  // into a rig.
  rig_ = screen == nullptr;
  if (screen) screen_ = {screen->owner().handle(), screen};
}

bool machine_clock::running() const {
  if (rig_) return true;
  const gui* screen = screen_.get();
  return screen && screen->paid();
}

double machine_clock::seconds() const {
  // Before attach() there is no world to ask, so the time is 0.
  if (!world_) return 0.0;
  const double now = world_->time().game_time;
  if (rig_) return now;
  const gui* screen = screen_.get();
  return screen && screen->paid() ? now - screen->paid_at() : 0.0;
}

}  // namespace pelmo
