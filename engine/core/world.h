// The world: every live object, the active scene, time, tasks and the frame.
//
// One thread (the main thread) runs everything. `frame(real_delta)` runs one
// frame in this order:
//   1. systems' poll_input (window, input; focus and pause changes noted)
//   2. a requested scene load is applied: every object not marked to survive
//      is destroyed (on_destroy hooks, detach), the new scene is built, and
//      every behaviour of it gets awake before any gets start
//   3. start for every running behaviour that has not started
//   4. time: frame time = real delta clamped to 0.1 s; game delta = frame
//      time x time scale, added to the fixed-step accumulator
//   5. fixed steps while the accumulator holds one (0.02 game s), at most
//      max_fixed_steps per frame: fixed_update on all behaviours, then the
//      systems' physics_step (which steps and delivers contact events)
//   6. systems' ui_input (hit test, clicks, slider changes)
//   7. update on all behaviours, then systems' after_update (animators,
//      tweens)
//   8. systems' poll_async (finished web requests...), then tasks whose wait
//      is over and delayed calls that are due
//   9. destroyed objects are freed (on_destroy, detach, then freed)
//  10. systems' render
//  11. a pause or resume noted in step 1 is sent as application_pause, to
//      the systems first, then to every behaviour
// A scene load asked for during a frame takes effect at step 2 of the next.
//
// Paused (from the frame that delivers a pause until a resume is noted), a
// frame is only step 1 and the systems' paused_frame: no time passes, no
// physics, no behaviour runs, nothing is drawn, as when a phone sends an app
// to the background. The frame that notes the resume runs every step with
// no time passing, then delivers the resume.
// Objects may be created and destroyed during any step; hooks iterate over
// the objects that existed when the step began.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/platform_info.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/task.h"
#include "engine/core/template_library.h"

namespace engine {

class world;

// A part of the engine that takes its turn in the frame (physics, UI input,
// rendering, web requests). Registered with world::add_system; called in
// registration order at each step.
class world_system {
 public:
  virtual ~world_system() = default;
  virtual void poll_input(world&) {}
  virtual void scene_built(world&) {}
  virtual void physics_step(world&, float /*dt*/) {}
  virtual void ui_input(world&) {}
  virtual void after_update(world&) {}
  virtual void poll_async(world&) {}
  virtual void render(world&) {}
  // Step 11, before the behaviours hear of it (sound stops and starts here).
  virtual void application_pause(world&, bool /*paused*/) {}
  // Each frame while the application is paused, after poll_input: for what
  // goes on in the background (notifications that fall due).
  virtual void paused_frame(world&) {}
};

struct time_state {
  double game_time = 0.0;      // game seconds since start; follows time scale
  double real_time = 0.0;      // real seconds since start
  float delta = 0.0f;          // game seconds of this frame
  float frame_delta = 0.0f;    // real seconds of this frame, clamped
  float time_scale = 1.0f;
  std::uint64_t frame = 0;  // frames begun; the current frame's number
  std::uint64_t fixed_steps = 0;
};

struct asset_paths {
  std::filesystem::path scenes;     // NAME.json
  std::filesystem::path templates;  // NAME.json
  std::filesystem::path generated;  // atlas, sounds made by the asset tool
};

class world {
 public:
  static constexpr float fixed_step = 0.02f;
  static constexpr float max_frame_time = 0.1f;
  static constexpr int max_fixed_steps = 8;

  world(const component_registry& registry, asset_paths paths);
  ~world();
  world(const world&) = delete;
  world& operator=(const world&) = delete;

  const component_registry& registry() const { return registry_; }
  const asset_paths& paths() const { return paths_; }
  platform_info& platform() { return platform_; }
  const platform_info& platform() const { return platform_; }
  random_source& random() { return random_; }

  // ---- systems and services ----
  void add_system(world_system& s) { systems_.push_back(&s); }
  void remove_system(world_system& s) { std::erase(systems_, &s); }
  // A service is any engine part that behaviours reach by type (the
  // preference store, the web client, the ad network...). Not owned.
  template <class T>
  void set_service(T* s) {
    services_[std::type_index(typeid(T))] = s;
  }
  template <class T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // ---- the frame ----
  void frame(double real_delta);
  const time_state& time() const { return time_; }
  float time_scale() const { return time_.time_scale; }
  void set_time_scale(float s) { time_.time_scale = s < 0.0f ? 0.0f : s; }
  // Noted now, sent at the end of the frame. A note that does not change the
  // state (a second pause) is dropped; a pause and a resume noted in one
  // frame are both sent, in order.
  void notify_pause(bool paused);
  // True from the delivery of a pause until the delivery of a resume.
  bool paused() const { return paused_; }
  // Asks the application loop to end after this frame.
  void request_quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  // ---- scenes ----
  // Takes effect at the start of the next frame.
  void load_scene(std::string name) { pending_scene_ = std::move(name); }
  bool scene_load_pending() const { return pending_scene_.has_value(); }
  const std::string& active_scene() const { return active_scene_; }
  // Builds a scene at once (start-up, tests); false, with the error logged,
  // if the scene cannot be loaded, in which case the previous scene stays.
  bool load_scene_now(const std::string& name);

  // ---- objects ----
  object& create_object(std::string name, object* parent = nullptr);
  // A copy of a template from the templates folder, live at once (its
  // behaviours get awake now, start next frame). nullptr, logged, on error.
  object* instantiate(std::string_view template_name, glm::vec3 position, glm::quat rotation,
                      object* parent = nullptr);
  // The same from a template held in a field (loaded now if it is not yet).
  object* instantiate(template_ref& t, glm::vec3 position, glm::quat rotation,
                      object* parent = nullptr);
  // Templates read once and kept.
  template_library& templates() { return templates_; }
  // Loads template NAME into a field value; false, logged, if it is missing.
  bool load_template(std::string_view name, template_ref& out);
  // Frees the object and its children at the end of the frame.
  void destroy(object& o);
  // Frees every object now (destroy hooks, detach), survivors included: the
  // end of a run, before the engine parts the world ran with are freed.
  void destroy_all_objects();
  // First live object with this name that is active in the hierarchy.
  object* find(std::string_view name) const;
  // First live object with this name, active or not.
  object* find_any(std::string_view name) const;
  // "root/child/..." from a root object.
  object* find_path(std::string_view path) const;
  std::vector<object*> find_all_with_tag(std::string_view tag) const;
  std::vector<object*> live_objects() const;

  // First live behaviour of this registered class (scene objects first in
  // creation order, then survivors), or nullptr.
  behaviour* first_behaviour(std::string_view class_name) const;
  template <class T>
  T* first(bool include_inactive = true) const {
    for (auto& o : objects_)
      if (!o->destroy_pending_ && (include_inactive || o->active_in_hierarchy()))
        if (auto* t = o->get<T>()) return t;
    return nullptr;
  }
  // Calls `op` of the first behaviour of `class_name` on `target` (or of the
  // first live behaviour of that class when target is null). False, logged,
  // if there is none.
  bool call_operation(object* target, std::string_view class_name, std::string_view op);

  // ---- tasks and timers ----
  void start_task(object& owner, task t);
  // Runs fn once `game_seconds` of game time have passed, unless the owner
  // has been freed by then.
  void invoke_after(object& owner, double game_seconds, std::function<void()> fn);
  std::size_t pending_tasks() const { return tasks_.size(); }

  // Used by the scene loader and the engine's parts.
  void adopt_built_objects(std::vector<std::shared_ptr<object>> objs, bool awake_now);
  void attach_component(object& o, component& c);
  void set_object_active(object& o, bool on);

 private:
  friend class object;
  struct running_task {
    object_ref owner;
    task::handle_type handle;
    double resume_at = 0.0;
    std::uint64_t resume_frame = 0;
  };
  struct delayed_call {
    object_ref owner;
    double due;
    std::uint64_t order;
    std::function<void()> fn;
  };

  void apply_scene_load(const std::string& name);
  void destroy_immediately(object& o);
  void free_destroyed();
  void awake_object(object& o);
  void run_starts();
  template <class Hook>
  void for_each_running(Hook&& hook);
  void run_tasks();
  void run_delayed_calls();
  void arm_task(running_task& t);
  void deliver_pause();

  const component_registry& registry_;
  asset_paths paths_;
  platform_info platform_;
  random_source random_;
  template_library templates_;
  std::vector<world_system*> systems_;
  std::unordered_map<std::type_index, void*> services_;

  std::vector<std::shared_ptr<object>> objects_;  // creation order
  std::string active_scene_;
  std::optional<std::string> pending_scene_;
  std::vector<bool> pending_pause_;
  bool paused_ = false;
  bool quit_requested_ = false;
  bool any_destroy_pending_ = false;

  time_state time_;
  double accumulator_ = 0.0;
  std::vector<running_task> tasks_;
  std::vector<delayed_call> delayed_;
  std::uint64_t delayed_order_ = 0;
};

}  // namespace engine
