/*
 * Binds two operations to `fire_trigger`, passing `arm` on as a reference without resolving it
 * here.
 */
#include "game/stage/arm_animations.h"

#include "game/stage/fire_trigger.h"

namespace pelmo {

void anime::describe(engine::fields& f) {
  f("arm", arm);
  f.op("go1", [this] { go1(); });
  f.op("go2", [this] { go2(); });
}

void anime::go1() { fire_trigger(arm, "go"); }
void anime::go2() { fire_trigger(arm, "go2"); }

}  // namespace pelmo
