// Behaviours: the game's code attached to objects. The world calls the hooks
// on the main thread in the frame order of docs/engine.md:
//   awake        once, when the object is first live and active (for a loaded
//                scene: every behaviour of the scene gets awake before any
//                gets start)
//   start        once, at the start of the first frame it is enabled after awake
//   fixed_update every fixed step (0.02 game seconds), after start
//   update       every frame, after start
//   contact_begin / contact_end   after the physics step that saw the change
//   application_pause(bool)       when the application is paused or resumed
//   on_destroy   before the object is freed
// A behaviour whose object is inactive, or that is disabled, gets no
// start/update/fixed_update/contact calls.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace engine {

class world;

// What a behaviour learns about the other side of a contact. `other` is the
// other object (empty if it is already gone); `other_body` its rigid body
// component, or nullptr where it has none.
struct contact {
  object_ref other;
  std::string other_name;
  std::string other_tag;
  component* other_body = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

class behaviour : public component {
 public:
  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixed_update() {}
  virtual void contact_begin(const contact&) {}
  virtual void contact_end(const contact&) {}
  virtual void application_pause(bool /*paused*/) {}
  virtual void on_destroy() {}

  bool enabled() const { return enabled_; }
  void set_enabled(bool on) { enabled_ = on; }
  bool started() const { return started_; }
  bool awoken() const { return awoken_; }
  // Enabled, awake and on an object that is active in the hierarchy.
  bool is_running() const;

  world& the_world() const;

 private:
  friend class world;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
};

}  // namespace engine
