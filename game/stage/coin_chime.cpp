/*
 * Plays clips in rotation as coins land, limited by game time.
 */
#include "game/stage/coin_chime.h"

#include "engine/core/world.h"

namespace pelmo {

void coin_chime::describe(engine::fields& f) {
  f("clips", clips);
  f("tama", tama);
  f("gap", gap);
}

void coin_chime::contact_begin(const engine::contact& c) {
  if (c.other_tag != "coin" || clips.empty()) return;
  const double now = the_world().time().game_time;
  // Skipped coins do not restart the gap: with 0.07, coins at 0.00, 0.05 and 0.08 play the first
  // and third.
  if (now - last_ < gap) return;
  last_ = now;
  if (auto* source = tama.get()) source->play_one_shot(clips[next_++ % clips.size()]);
}

}  // namespace pelmo
