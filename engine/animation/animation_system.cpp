#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace engine {

void animation_system::install(world& w) {
  w.add_system(*this);
  w.set_service(this);
}

void animation_system::add(animator& a) { animators_.emplace_back(a.owner().handle(), &a); }

void animation_system::after_update(world& w) {
  std::erase_if(animators_, [](const ref<animator>& a) { return !a; });
  const float dt = w.time().delta;
  // Events may create objects whose animators join the list; they start
  // next frame.
  const std::size_t n = animators_.size();
  for (std::size_t i = 0; i < n; ++i) {
    animator* a = animators_[i].get();
    if (a && a->playing() && a->owner().active_in_hierarchy()) a->advance(dt);
  }
}

}  // namespace engine
