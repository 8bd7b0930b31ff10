// Advances every animator once a frame, after every behaviour's update
// (frame step 7), by the frame's game delta. Install it once per world,
// before the first scene is built:
//   engine::animation_system animation;
//   animation.install(world);
// Animators attached to a world without one log that their clips will not
// play. The system keeps handles, not pointers, to its animators, so it may
// outlive them; it must not be destroyed while its world still runs frames.
// Main thread only.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

class animator;

class animation_system final : public world_system {
 public:
  // Adds the system to w's frame and makes it w's animation service.
  void install(world& w);
  // Called by an animator when it is attached.
  void add(animator& a);
  void after_update(world& w) override;

 private:
  std::vector<ref<animator>> animators_;
};

}  // namespace engine
