/*
 * Keeps the clip playing as an index into `clips` plus a time. set_trigger picks the clip and
 * resolves its track paths to object handles; each advance then gathers copies of the events
 * passed, applies the pose at the new time and calls the events last, since an event may itself
 * start or stop a clip. The handles in targets_ match the clip's tracks by index, and generation_
 * tells call_events when the timeline it serves has been replaced.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/animation/colour_target.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// A frame longer than this many passes of a looping clip skips the rest, so
// a tiny loop duration cannot stall the frame.
constexpr int max_loop_passes = 64;

// Takes the first component in the object's order that also implements colour_target; any further
// one is left untouched.
colour_target* colour_of(const object& o) {
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<colour_target*>(c.get())) return t;
  return nullptr;
}

}  // namespace

void animator::on_attach() {
  const std::string where = "animator on \"" + owner().path() + "\": ";
  if (auto* system = owner().owner_world().service<animation_system>()) system->add(*this);
  else log_error(where + "this world has no animation system; its clips will not play");
  // set_trigger takes the first clip that matches, so a later clip with the same trigger cannot be
  // reached.
  for (std::size_t i = 0; i < clips.size(); ++i)
    for (std::size_t j = i + 1; j < clips.size(); ++j)
      if (clips[i].trigger == clips[j].trigger)
        log_error(where + "clips \"" + clips[i].name + "\" and \"" + clips[j].name +
                  "\" share the trigger \"" + clips[i].trigger + "\"; only \"" + clips[i].name +
                  "\" plays");
}

void animator::set_trigger(std::string_view trigger) {
  const auto it = std::find_if(clips.begin(), clips.end(),
                               [&](const animation_clip& c) { return c.trigger == trigger; });
  if (it == clips.end()) {
    log_error("animator on \"" + owner().path() + "\": no clip for the trigger \"" +
              std::string(trigger) + "\"");
    return;
  }
  current_ = static_cast<int>(it - clips.begin());
  time_ = 0.0f;
  // Without this an event at time 0 would be missed, because collect_events leaves out its lower
  // bound.
  at_start_ = true;
  ++generation_;
  bind_targets(*it);
}

void animator::stop() {
  current_ = -1;
  time_ = 0.0f;
  ++generation_;
  targets_.clear();
}

std::string animator::playing_clip() const {
  return current_ >= 0 && current_ < static_cast<int>(clips.size()) ? clips[current_].name
                                                                     : std::string();
}

object* animator::relative(std::string_view path) const {
  return path.empty() ? &owner() : owner().find_descendant(path);
}

void animator::bind_targets(const animation_clip& c) {
  targets_.clear();
  for (const auto& track : c.tracks) {
    object* o = relative(track.path);
    const std::string where = "animator on \"" + owner().path() + "\": clip \"" + c.name + "\": ";
    if (!o) {
      log_error(where + "no object \"" + track.path + "\"");
      // An empty handle holds the track's place, so targets_[i] still belongs to tracks[i];
      // apply_pose skips it.
      targets_.emplace_back();
      continue;
    }
    if (track.property == animated_property::colour && !colour_of(*o))
      log_error(where + "\"" + o->path() + "\" has nothing with a colour");
    targets_.push_back(o->handle());
  }
}

void animator::apply_pose(const animation_clip& c, float t) {
  for (std::size_t i = 0; i < c.tracks.size() && i < targets_.size(); ++i) {
    // Looked up afresh for each pose, so an object destroyed since the clip was bound is skipped.
    object* o = targets_[i].get();
    if (!o) continue;
    const animation_track& track = c.tracks[i];
    const glm::vec4 v = sample(track, t);
    switch (track.property) {
      case animated_property::position: o->local().position = glm::vec3(v); break;
      case animated_property::rotation: o->set_local_euler_degrees(glm::vec3(v)); break;
      case animated_property::scale: o->local().scale = glm::vec3(v); break;
      case animated_property::active: o->set_active(v.x >= 0.5f); break;
      case animated_property::colour:
        if (colour_target* target = colour_of(*o)) target->set_colour(v);
        break;
    }
  }
}

// The open lower bound makes each event fire once across frames: one at 0.5 is due in (0.4, 0.5]
// and not again in (0.5, 0.6].
void animator::collect_events(const animation_clip& c, float from, float to, bool at_start,
                              std::vector<animation_event>& out) const {
  std::vector<animation_event> due;
  for (const auto& e : c.events)
    if ((e.time > from || (at_start && e.time == from)) && e.time <= to) due.push_back(e);
  // Only this pass is sorted, so events of an earlier pass stay ahead in `out`; events of equal
  // time keep the clip's order.
  std::stable_sort(due.begin(), due.end(),
                   [](const animation_event& a, const animation_event& b) { return a.time < b.time; });
  out.insert(out.end(), due.begin(), due.end());
}

void animator::advance(float dt) {
  if (current_ < 0) return;
  if (current_ >= static_cast<int>(clips.size())) {
    stop();  // the clips were replaced under it
    return;
  }
  const animation_clip& c = clips[current_];
  // The clip's track list may have changed length since it was bound.
  if (targets_.size() != c.tracks.size()) bind_targets(c);

  std::vector<animation_event> due;
  float from = time_;
  // A negative delta counts as 0, so time never runs backwards.
  float to = time_ + std::max(dt, 0.0f);
  bool start = at_start_;
  bool finished = false;
  if (c.loop && c.duration > 0.0f) {
    int passes = 0;
    // Each turn finishes one pass. With duration 1, time 0.9 and dt 1.3, `to` is 2.2: events in
    // (0.9, 1] are taken, then those in [0, 1], and the call after the loop takes [0, 0.2].
    while (to >= c.duration && passes < max_loop_passes) {
      collect_events(c, from, c.duration, start, due);
      to -= c.duration;
      from = 0.0f;
      start = true;
      ++passes;
    }
    // Past the pass limit the remaining whole passes and their events are dropped, but the
    // position within the clip is kept.
    if (to >= c.duration) to = std::fmod(to, c.duration);
    collect_events(c, from, to, start, due);
  } else {
    // A looping clip of zero duration also comes here and ends on its first advance.
    to = std::min(to, c.duration);
    collect_events(c, from, to, start, due);
    finished = to >= c.duration;
  }
  time_ = to;
  at_start_ = false;
  apply_pose(c, to);
  // Done before the events are called, so a clip that an event starts is not cancelled here.
  // generation_ stays as it is, which lets all the final events run.
  if (finished) {
    current_ = -1;
    targets_.clear();
  }
  call_events(due);
}

void animator::call_events(const std::vector<animation_event>& events) {
  const unsigned generation = generation_;
  for (const auto& e : events) {
    object* target = relative(e.path);
    if (!target) {
      log_error("animator on \"" + owner().path() + "\": no object \"" + e.path + "\" to call " +
                e.class_name + "." + e.operation);
      continue;
    }
    owner().owner_world().call_operation(target, e.class_name, e.operation);
    // The event started or stopped a clip here: the rest belong to a
    // timeline that is gone.
    if (generation_ != generation) return;
  }
}

}  // namespace engine
