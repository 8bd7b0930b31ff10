// The animator: plays the clips of its `clips` field on its object and the
// object's descendants when a trigger fires (the game fires "otita", "ike",
// "go", "go2").
//
// One clip plays at a time. set_trigger starts the clip of that trigger from
// its beginning, whether it, another clip or nothing was playing; the clip's
// time then follows game time, advanced by the animation system after every
// behaviour's update (so it freezes at a time scale of 0 and while the
// animator's object is hidden). A clip that does not loop stops at its
// duration with its end values applied; the objects keep the last pose.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/object.h"

namespace engine {

class animator : public component {
  PELMO_COMPONENT(animator)
 public:
  std::vector<animation_clip> clips;

  void describe(fields& f) override { f("clips", clips); }
  void on_attach() override;

  // Starts the clip whose trigger is `trigger`; an unknown trigger is
  // logged and changes nothing.
  void set_trigger(std::string_view trigger);
  // Stops the clip playing, leaving the pose as it is.
  void stop();

  bool playing() const { return current_ >= 0; }
  // The name of the clip playing, or empty.
  std::string playing_clip() const;
  // Seconds into the clip playing.
  float clip_time() const { return time_; }

  // Moves the clip playing on by `dt` game seconds, applies its pose and
  // calls the events it passed. Called by the animation system.
  void advance(float dt);

 private:
  void bind_targets(const animation_clip& c);
  void apply_pose(const animation_clip& c, float t);
  // Events in (from, to], or [from, to] at the start of a pass.
  void collect_events(const animation_clip& c, float from, float to, bool at_start,
                      std::vector<animation_event>& out) const;
  void call_events(const std::vector<animation_event>& events);
  object* relative(std::string_view path) const;

  int current_ = -1;
  float time_ = 0.0f;
  bool at_start_ = false;
  // Bumped by every start and stop, so that an event that restarts or stops
  // the animator ends the advance that called it.
  unsigned generation_ = 0;
  std::vector<object_ref> targets_;  // one per track of the clip playing
};

}  // namespace engine
