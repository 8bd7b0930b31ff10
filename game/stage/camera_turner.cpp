/*
 * Gives the object its rotation from `taiyo`, then steps `taiyo` for the next frame while a flag
 * is set and its bound is not reached.
 */
#include "game/stage/camera_turner.h"

#include "engine/core/world.h"

namespace pelmo {

void no::describe(engine::fields& f) {
  f("a", a);
  f("taiyo", taiyo);
  f("ok", ok);
  f("ok2", ok2);
  f.op("syoumen", [this] { syoumen(); });
  f.op("migi", [this] { migi(); });
}

void no::start() {
  ok = false;
  if (engine::object* o = a.get()) taiyo = o->local_euler_degrees();
}

void no::update() {
  engine::object* o = a.get();
  if (!o) return;
  o->set_local_euler_degrees(taiyo);
  const float step = degrees_per_second * the_world().time().delta;
  // Tests the angle read back, not `taiyo.y`: after `migi`, -90 reads as 270, so this turn can
  // run.
  if (ok && o->local_euler_degrees().y > 90.0f) taiyo.y -= step;
  if (ok2 && o->local_euler_degrees().y < 270.0f) taiyo.y += step;
}

}  // namespace pelmo
