/*
 * Destroys each touching object that still exists, whatever its tag.
 */
#include "game/stage/drain.h"

#include "engine/core/world.h"

namespace pelmo {

void del::contact_begin(const engine::contact& c) {
  if (engine::object* o = c.other.get()) the_world().destroy(*o);
}

}  // namespace pelmo
