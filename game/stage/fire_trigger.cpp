/*
 * Looks the animator up anew on every call and keeps nothing between calls, so a target whose
 * object is gone is passed over in silence.
 */
#include "game/stage/fire_trigger.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/log.h"

namespace pelmo {

void fire_trigger(const engine::object_ref& target, std::string_view trigger) {
  engine::object* o = target.get();
  if (!o) return;
  if (auto* a = o->get<engine::animator>()) a->set_trigger(trigger);
  else engine::log_error("\"" + o->path() + "\" has no animator for \"" + std::string(trigger) + "\"");
}

}  // namespace pelmo
