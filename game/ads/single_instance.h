// The rule every ad behaviour keeps: one live instance for the whole run.
// The first instance is kept in the class's shared `Instance` and its
// object survives scene loads; a later copy destroys its whole object (with
// every behaviour on it) and does nothing else. Main thread only.
#pragma once

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace pelmo {

// True when `self` is (now) the live instance; false when another lives,
// in which case `self`'s object has been asked to be destroyed.
template <class T>
bool claim_single_instance(engine::ref<T>& instance, T& self) {
  engine::object& o = self.owner();
  if (instance && instance.get() != &self) {
    o.owner_world().destroy(o);
    return false;
  }
  instance = engine::ref<T>(o.handle(), &self);
  o.set_survives_scene_load(true);
  return true;
}

}  // namespace pelmo
