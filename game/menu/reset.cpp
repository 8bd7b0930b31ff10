/*
 * Passes one `Reset` operation on to each slider's own `reset`; an unset reference is skipped and
 * the rest still run.
 */
#include "game/menu/reset.h"

namespace pelmo {

void reset::describe(engine::fields& f) {
  f("playerScript1", playerScript1);
  f("playerScript2", playerScript2);
  f("playerScript3", playerScript3);
  f.op("Reset", [this] { Reset(); });
}

void reset::Reset() {
  if (auto* speed = playerScript1.get()) speed->reset();
  if (auto* interval = playerScript2.get()) interval->reset();
  if (auto* quality = playerScript3.get()) quality->reset();
}

}  // namespace pelmo
