// Slides: an object's local position moved to a target over a duration of
// game time, with tweeny's default (linear) easing, then a completion
// handler. Made for UI rectangles (the card strips of the menu), whose
// anchored position follows their local position; any object can slide.
//
// Promises:
// - A slide follows game time: it starts at the frame it is asked for and
//   steps at the after_update step of each later frame, so the time scale
//   speeds it up, slows it down or holds it.
// - It ends exactly on its target and then calls its handler once, on the
//   main thread, at the after_update step.
// - Several slides may run at once on one object; they step in the order
//   they were started, so the last one started wins the position while
//   they overlap, and each handler runs when its own slide ends, before
//   the slides started after it step in that frame.
// - A slide whose object is destroyed is dropped without its handler.
// Durations are whole milliseconds up to 65535 (tweeny's 16-bit steps);
// a longer one is cut to that and logged, zero or less ends at the next step.
// On the way, tweeny places the object at whole milliseconds of the slide.
//
// Made once per world, before scenes are loaded: it adds itself to the
// world's systems and services and leaves both when destroyed, which must
// happen before the world goes. Main thread only.
#pragma once

// tweeny uses the fixed-width integers without including their header.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <tweeny/tweeny.h>

#include "engine/core/world.h"

namespace engine::tween {

class tween_system : public world_system {
 public:
  static constexpr double longest_seconds = 65.535;

  explicit tween_system(world& w);
  ~tween_system() override;
  tween_system(const tween_system&) = delete;
  tween_system& operator=(const tween_system&) = delete;

  void move_local(object& target, glm::vec3 to, float seconds,
                  std::function<void()> on_complete = {});
  // Slides that have not ended (including those of objects since destroyed,
  // until the next step drops them).
  std::size_t running() const { return slides_.size(); }

  void after_update(world& w) override;

 private:
  struct slide {
    object_ref target;
    tweeny::tween<float, float, float> curve;
    glm::vec3 to;
    double start = 0.0;
    double duration = 0.0;
    std::function<void()> on_complete;
    bool over = false;
  };

  world& world_;
  std::vector<slide> slides_;
};

// For behaviours: a slide through the world's tween_system. False, logged,
// when the world has none.
bool move_local(object& target, glm::vec3 to, float seconds, std::function<void()> on_complete = {});

}  // namespace engine::tween
