/*
 * Keeps a running count and switches its companion objects on and off. `describe` registers the
 * operations by name, which is how scenes reach them.
 */
#include "game/stage/counter_label.h"

#include <limits>
#include <string>

namespace pelmo {

namespace {
// An unset or vanished object is skipped, so a scene may leave either companion out.
void show(const engine::object_ref& o, bool on) {
  if (engine::object* obj = o.get()) obj->set_active(on);
}
}  // namespace

void count::describe(engine::fields& f) {
  f("gomi", gomi);
  f("oou", oou);
  f("migi", migi);
  f("oku", oku);
  f.op("kuso", [this] { kuso(); });
  f.op("kuso2", [this] { kuso2(); });
  f.op("ikeru", [this] { ikeru(); });
  f.op("ikeru2", [this] { ikeru2(); });
}

void count::start() {
  // `oou` is also a scene field; any value set there is dropped here.
  oou = 0;
  show(migi, false);
}

void count::kuso() {
  // The counter stops at its largest value rather than wrap to a negative.
  if (oou < std::numeric_limits<std::int32_t>::max()) ++oou;
  if (auto* label = gomi.get()) label->set_text(std::to_string(oou));
  show(migi, true);
  show(oku, false);
}

void count::kuso2() { show(oku, true); }
void count::ikeru() { show(migi, false); }
void count::ikeru2() { show(migi, true); }

}  // namespace pelmo
