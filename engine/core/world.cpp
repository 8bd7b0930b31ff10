/*
 * Carries objects from creation to release and runs the frame that calls their hooks. New objects
 * join objects_ in creation order, get on_attach, then awake once they are active; run_starts
 * gives start, and only then do fixed_update and update reach them. destroy merely marks a
 * subtree, which find and find_any skip from then on, and free_destroyed later runs its hooks and
 * lets it go. Tasks and delayed calls follow game time and are dropped once their owner is marked
 * or freed. The frame's loops over behaviours go by index, because a hook may grow objects_.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"

namespace engine {

namespace {
// No exception crosses a frame: a hook that throws is logged and the frame
// goes on.
template <class F>
void guarded(const component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log_error(std::string(c.type_name()) + "." + hook + " on \"" + c.owner().path() +
              "\" failed: " + e.what());
  } catch (...) {
    log_error(std::string(c.type_name()) + "." + hook + " on \"" + c.owner().path() +
              "\" failed");
  }
}
}  // namespace

// Says nothing of start: between awake and run_starts this is already true, while for_each_running
// also asks for started_.
bool behaviour::is_running() const {
  return enabled_ && awoken_ && owner().active_in_hierarchy() && !owner().destroy_pending();
}

world& behaviour::the_world() const { return owner().owner_world(); }

// The registry is kept by reference and must outlive the world. templates_ reads paths_, not the
// moved-from parameter, which works because paths_ is declared before templates_.
world::world(const component_registry& registry, asset_paths paths)
    : registry_(registry), paths_(std::move(paths)), templates_(paths_.templates) {}

world::~world() { destroy_all_objects(); }

// Suspended tasks are destroyed first, while the objects they may refer to still exist. The flag
// must be set by hand, since the hook loop in free_destroyed does not run without it.
void world::destroy_all_objects() {
  for (auto& t : tasks_)
    if (t.handle) t.handle.destroy();
  tasks_.clear();
  delayed_.clear();
  for (auto& o : objects_) o->destroy_pending_ = true;
  any_destroy_pending_ = true;
  free_destroyed();
}

// ---- objects --------------------------------------------------------------

object& world::create_object(std::string name, object* parent) {
  auto o = std::make_shared<object>(*this, std::move(name));
  object& r = *o;
  if (parent) r.set_parent(parent, false);
  r.live_ = true;
  objects_.push_back(std::move(o));
  return r;
}

// A behaviour on an inactive object gets no awake here; awake_object gives it when
// set_object_active turns the object on. awoken_ is set before the call, so a hook that leads back
// here cannot awake the behaviour twice.
void world::attach_component(object& o, component& c) {
  guarded(c, "attach", [&] { c.on_attach(); });
  if (auto* b = dynamic_cast<behaviour*>(&c); b && !b->awoken_ && o.active_in_hierarchy()) {
    b->awoken_ = true;
    guarded(*b, "awake", [&] { b->awake(); });
  }
}

// Every object is listed and live before the first on_attach, so a hook can find the others of its
// batch. With awake_now false the caller must awake them itself, as load_scene_now does.
void world::adopt_built_objects(std::vector<std::shared_ptr<object>> objs, bool awake_now) {
  const std::size_t first = objects_.size();
  for (auto& o : objs) {
    o->live_ = true;
    objects_.push_back(std::move(o));
  }
  // Fixed before the hooks run: an object that a hook creates lands past last and is not attached
  // a second time here.
  const std::size_t last = objects_.size();
  for (std::size_t i = first; i < last; ++i) {
    object& o = *objects_[i];
    for (std::size_t k = 0; k < o.components_.size(); ++k) {
      component& c = *o.components_[k];
      guarded(c, "attach", [&] { c.on_attach(); });
    }
  }
  if (awake_now)
    for (std::size_t i = first; i < last && i < objects_.size(); ++i) awake_object(*objects_[i]);
}

void world::awake_object(object& o) {
  if (!o.active_in_hierarchy() || o.destroy_pending_) return;
  for (std::size_t k = 0; k < o.behaviours_.size(); ++k) {
    behaviour* b = o.behaviours_[k];
    if (!b->awoken_) {
      b->awoken_ = true;
      guarded(*b, "awake", [&] { b->awake(); });
    }
  }
}

// Expects o's own flag to be changed already. Each object reached gets on_active_changed on its
// components first, and awake after that if it was switched on.
void world::set_object_active(object& o, bool now) {
  // o's effective state flipped; so did that of every descendant that is
  // itself active.
  std::vector<object*> stack{&o};
  while (!stack.empty()) {
    object* n = stack.back();
    stack.pop_back();
    // Skips the whole subtree, whose effective state was off before and stays off. If o has an
    // active child a and an inactive child b, switching o off tells o and a, but neither b nor
    // anything below b.
    if (n != &o && !n->active_) continue;
    for (std::size_t k = 0; k < n->components_.size(); ++k) {
      component& c = *n->components_[k];
      guarded(c, "active", [&] { c.on_active_changed(now); });
    }
    if (now) awake_object(*n);
    for (object* child : n->children_) stack.push_back(child);
  }
}

object* world::instantiate(std::string_view template_name, glm::vec3 position,
                           glm::quat rotation, object* parent) {
  build_result r = build_template(*this, std::string(template_name), position, rotation, parent);
  if (!r.ok()) {
    log_error(r.error);
    return nullptr;
  }
  // Taken before r.objects is moved away; the pointer stays good because the move hands over the
  // shared_ptrs, not the objects.
  object* root = r.roots.front();
  adopt_built_objects(std::move(r.objects), true);
  return root;
}

object* world::instantiate(template_ref& t, glm::vec3 position, glm::quat rotation,
                           object* parent) {
  if (!t && !load_template(t.name, t)) return nullptr;
  return instantiate(t.name, position, rotation, parent);
}

bool world::load_template(std::string_view name, template_ref& out) {
  // `name` may be a view of out.name itself (instantiate passes it so):
  // read the file under a copy, and replace out.name only after.
  std::string wanted(name);
  std::string error;
  out.doc = templates_.get(wanted, error);
  out.name = std::move(wanted);
  if (!out.doc) log_error(error);
  return out.doc != nullptr;
}

// Marks descendants too, so that no child outlives its parent. Nothing is freed here, and
// references to the objects stay usable until free_destroyed runs.
void world::destroy(object& o) {
  if (o.destroy_pending_) return;
  std::vector<object*> stack{&o};
  while (!stack.empty()) {
    object* n = stack.back();
    stack.pop_back();
    n->destroy_pending_ = true;
    for (object* c : n->children_) stack.push_back(c);
  }
  any_destroy_pending_ = true;
}

// Runs the hooks only; free_destroyed drops the object. on_destroy goes to all awoken behaviours
// before the first on_detach, so it can still use the object's other components while they are
// attached. A behaviour that never got awake gets no on_destroy.
void world::destroy_immediately(object& o) {
  for (std::size_t k = 0; k < o.components_.size(); ++k) {
    component& c = *o.components_[k];
    if (auto* b = dynamic_cast<behaviour*>(&c); b && b->awoken_)
      guarded(*b, "on_destroy", [&] { b->on_destroy(); });
  }
  for (std::size_t k = 0; k < o.components_.size(); ++k) {
    component& c = *o.components_[k];
    guarded(c, "detach", [&] { c.on_detach(); });
  }
}

void world::free_destroyed() {
  // Hooks first, children before parents, while every object is readable.
  // A hook may destroy or create objects: those it destroys get their hooks
  // in another pass, so no object is freed without them.
  while (any_destroy_pending_) {
    // Cleared before the hooks, so that a destroy called from one sets it again and brings another
    // pass. going shares ownership and is a separate list, so hooks may add to objects_ meanwhile.
    any_destroy_pending_ = false;
    std::vector<std::shared_ptr<object>> going;
    for (auto& o : objects_)
      if (o->destroy_pending_ && !o->destroy_hooks_run_) going.push_back(o);
    for (auto it = going.rbegin(); it != going.rend(); ++it) {
      (*it)->destroy_hooks_run_ = true;
      destroy_immediately(**it);
    }
  }
  // Only the top of a destroyed subtree is unlinked, or the surviving parent would keep a pointer
  // to a freed object. If R stays while its child A and A's child B go, A is taken out of R's
  // children and B is passed over, its parent being marked as well.
  for (auto& o : objects_)
    if (o->destroy_pending_ && o->parent_ && !o->parent_->destroy_pending_) {
      auto& sib = o->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o.get()), sib.end());
      o->parent_ = nullptr;
    }
  std::erase_if(objects_, [](const std::shared_ptr<object>& o) { return o->destroy_pending_; });
}

object* world::find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroy_pending_ && o->name_ == name && o->active_in_hierarchy()) return o.get();
  return nullptr;
}

object* world::find_any(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroy_pending_ && o->name_ == name) return o.get();
  return nullptr;
}

// For "/ui/panel/title" the leading slash goes, first is "ui" and "panel/title" is looked up below
// it. Roots may share a name: each "ui" is tried until one has the descendant. Whether the root is
// active does not matter.
object* world::find_path(std::string_view path) const {
  if (path.starts_with('/')) path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto& o : objects_) {
    if (o->destroy_pending_ || o->parent_ || o->name_ != first) continue;
    if (slash == std::string_view::npos) return o.get();
    if (object* d = o->find_descendant(path.substr(slash + 1))) return d;
  }
  return nullptr;
}

std::vector<object*> world::find_all_with_tag(std::string_view tag) const {
  std::vector<object*> out;
  for (auto& o : objects_)
    if (!o->destroy_pending_ && o->tag_ == tag && o->active_in_hierarchy()) out.push_back(o.get());
  return out;
}

std::vector<object*> world::live_objects() const {
  std::vector<object*> out;
  for (auto& o : objects_)
    if (!o->destroy_pending_) out.push_back(o.get());
  return out;
}

// Pass 0 looks at objects that end with their scene, pass 1 at survivors, so a scene's own
// behaviour wins over a surviving one of the same class even if it was created later.
behaviour* world::first_behaviour(std::string_view class_name) const {
  for (int pass = 0; pass < 2; ++pass)
    for (auto& o : objects_) {
      if (o->destroy_pending_ || o->survives_scene_load() != (pass == 1)) continue;
      if (auto* b = dynamic_cast<behaviour*>(o->find_component(class_name))) return b;
    }
  return nullptr;
}

// True means the operation was found and called, not that it succeeded: one that throws is logged
// by guarded and still gives true.
bool world::call_operation(object* target, std::string_view class_name, std::string_view op) {
  component* c = target ? target->find_component(class_name) : first_behaviour(class_name);
  if (!c) {
    log_error("no " + std::string(class_name) + " to call " + std::string(op) +
              (target ? " on \"" + target->path() + "\"" : std::string()));
    return false;
  }
  field_lookup lookup(op);
  c->describe(lookup);
  if (!lookup.found_op) {
    log_error(std::string(class_name) + " has no operation " + std::string(op));
    return false;
  }
  guarded(*c, std::string(op).c_str(), lookup.found_op);
  return true;
}

// ---- scenes ---------------------------------------------------------------

bool world::load_scene_now(const std::string& name) {
  // Built before anything is destroyed, so a scene that fails to build leaves the current one as
  // it was.
  build_result r = build_scene(*this, name);
  if (!r.ok()) {
    log_error(r.error);
    return false;
  }
  // Everything that does not survive goes: disable, then destroy hooks.
  for (auto& o : objects_)
    if (!o->survives_scene_load()) {
      o->destroy_pending_ = true;
      for (std::size_t k = 0; k < o->components_.size(); ++k) {
        component& c = *o->components_[k];
        if (o->active_in_hierarchy()) guarded(c, "active", [&] { c.on_active_changed(false); });
      }
    }
  any_destroy_pending_ = true;
  free_destroyed();
  // Changed between the two scenes' hooks: on_destroy of the old objects still sees the old name,
  // on_attach and awake of the new ones see the new name.
  active_scene_ = name;
  // Survivors sit below this index, so the awake loop starts at the new scene's objects.
  const std::size_t first = objects_.size();
  adopt_built_objects(std::move(r.objects), false);
  // Every behaviour of the new scene gets awake before any gets start.
  for (std::size_t i = first; i < objects_.size(); ++i) awake_object(*objects_[i]);
  for (world_system* s : systems_) s->scene_built(*this);
  return true;
}

void world::apply_scene_load(const std::string& name) { load_scene_now(name); }

// ---- the frame ------------------------------------------------------------

template <class Hook>
void world::for_each_running(Hook&& hook) {
  // Objects created by a hook wait for the next round. The second bound in the loop guards the
  // index should the list have become shorter.
  const std::size_t n = objects_.size();
  for (std::size_t i = 0; i < n && i < objects_.size(); ++i) {
    object& o = *objects_[i];
    // Most objects (coins, prizes, scenery) carry no behaviour at all.
    if (o.behaviours_.empty() || o.destroy_pending_ || !o.active_in_hierarchy()) continue;
    for (std::size_t k = 0; k < o.behaviours_.size(); ++k) {
      behaviour& b = *o.behaviours_[k];
      // The mark is read again for each behaviour, since the hook of an earlier one on the same
      // object may have destroyed it.
      if (b.enabled_ && b.started_ && !o.destroy_pending_) hook(b);
    }
  }
}

void world::run_starts() {
  // Objects created by a start hook start in this same pass.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    object& o = *objects_[i];
    if (o.behaviours_.empty() || o.destroy_pending_ || !o.active_in_hierarchy()) continue;
    for (std::size_t k = 0; k < o.behaviours_.size(); ++k) {
      behaviour* b = o.behaviours_[k];
      if (b->enabled_ && b->awoken_ && !b->started_) {
        b->started_ = true;
        guarded(*b, "start", [&] { b->start(); });
      }
    }
  }
}

void world::frame(double real_delta) {
  ++time_.frame;
  for (world_system* s : systems_) s->poll_input(*this);
  // Paused, only a resume brings the rest of the frame back; that frame
  // then starts time from where it stood.
  if (paused_) {
    // A note held here while paused begins with a resume, because notify_pause drops a repeated
    // pause.
    if (pending_pause_.empty()) {
      for (world_system* s : systems_) s->paused_frame(*this);
      return;
    }
    real_delta = 0.0;
  }

  if (pending_scene_) {
    // Taken out and cleared before the load, so a hook that asks for another scene during it
    // leaves a request for the next frame.
    const std::string name = std::move(*pending_scene_);
    pending_scene_.reset();
    apply_scene_load(name);
  }

  run_starts();

  // Only game time is held back by the clamp. After a stall of 0.5 s at time scale 1, real_time
  // grows by 0.5, but delta and game_time by 0.1, which makes five fixed steps.
  const float frame_time =
      static_cast<float>(std::clamp(real_delta, 0.0, static_cast<double>(max_frame_time)));
  time_.frame_delta = frame_time;
  time_.delta = frame_time * time_.time_scale;
  time_.real_time += real_delta;
  time_.game_time += time_.delta;
  accumulator_ += time_.delta;

  int steps = 0;
  // A small tolerance keeps float sums like 6 x (1/60 x 1.2) from losing a step.
  while (accumulator_ >= fixed_step - 1e-7 && steps < max_fixed_steps) {
    // From an empty accumulator, a delta of 0.05 gives two steps and leaves about 0.01 for the
    // next frame. At time scale 2 a clamped frame adds 0.2, enough for ten steps: eight run, and
    // the 0.04 left over is dropped.
    accumulator_ -= fixed_step;
    ++steps;
    ++time_.fixed_steps;
    for_each_running([](behaviour& b) { guarded(b, "fixed_update", [&] { b.fixed_update(); }); });
    for (world_system* s : systems_) s->physics_step(*this, fixed_step);
  }
  // A frame that fell too far behind drops the rest rather than spiralling.
  if (steps == max_fixed_steps && accumulator_ > fixed_step) accumulator_ = 0.0;
  // The tolerance can let a step through slightly early and leave a tiny negative rest.
  if (accumulator_ < 0.0) accumulator_ = 0.0;

  for (world_system* s : systems_) s->ui_input(*this);

  for_each_running([](behaviour& b) { guarded(b, "update", [&] { b.update(); }); });
  for (world_system* s : systems_) s->after_update(*this);

  for (world_system* s : systems_) s->poll_async(*this);
  // Tasks go before delayed calls, so a zero-second call made by a resumed task still runs in this
  // frame.
  run_tasks();
  run_delayed_calls();

  free_destroyed();

  for (world_system* s : systems_) s->render(*this);

  deliver_pause();
}

void world::notify_pause(bool paused) {
  const bool latest = pending_pause_.empty() ? paused_ : pending_pause_.back();
  if (paused != latest) pending_pause_.push_back(paused);
}

// The notes are swapped out first, so one made by a hook is delivered at the end of a later frame.
// Unlike update, this also reaches behaviours that are awake but not yet started.
void world::deliver_pause() {
  std::vector<bool> changes;
  changes.swap(pending_pause_);
  for (const bool paused : changes) {
    paused_ = paused;
    for (world_system* s : systems_) s->application_pause(*this, paused);
    const std::size_t n = objects_.size();
    for (std::size_t i = 0; i < n && i < objects_.size(); ++i) {
      object& o = *objects_[i];
      if (o.behaviours_.empty() || o.destroy_pending_ || !o.active_in_hierarchy()) continue;
      for (std::size_t k = 0; k < o.behaviours_.size(); ++k) {
        behaviour* b = o.behaviours_[k];
        if (b->enabled_ && b->awoken_)
          guarded(*b, "application_pause", [&] { b->application_pause(paused); });
      }
    }
  }
}

// ---- tasks and timers -----------------------------------------------------

void world::arm_task(running_task& t) {
  // Called after each suspension; run_tasks picks the field that fits the kind of wait. A frame
  // wait begun in frame 10 resumes in 11 at the earliest, even though run_tasks still comes in
  // frame 10. A wait of 0.5 s begun at game time 2.0 is due at 2.5.
  const task_wait& w = t.handle.promise().wait;
  t.resume_frame = time_.frame + 1;
  t.resume_at = time_.game_time + (w.what == task_wait::kind::seconds ? w.seconds : 0.0);
}

// Runs the body at once up to its first wait, so a task that never waits is finished and freed
// here without entering tasks_. release() hands over the coroutine, which from then on must be
// destroyed by hand on every path.
void world::start_task(object& owner, task t) {
  running_task rt{owner.handle(), t.release()};
  if (!rt.handle) return;
  rt.handle.resume();
  if (rt.handle.promise().error) {
    try {
      std::rethrow_exception(rt.handle.promise().error);
    } catch (const std::exception& e) {
      log_error("task on \"" + owner.path() + "\" failed: " + e.what());
    } catch (...) {
      log_error("task on \"" + owner.path() + "\" failed");
    }
  }
  if (rt.handle.done()) {
    rt.handle.destroy();
    return;
  }
  arm_task(rt);
  tasks_.push_back(std::move(rt));
}

void world::run_tasks() {
  std::vector<running_task> now;
  // Emptying tasks_ first lets a resumed task start others safely; those are appended below and
  // are first checked in the next frame.
  now.swap(tasks_);
  std::vector<running_task> keep;
  for (auto& t : now) {
    object* owner = t.owner.get();
    if (!owner || owner->destroy_pending_) {
      t.handle.destroy();
      continue;
    }
    const task_wait& w = t.handle.promise().wait;
    bool ready = false;
    switch (w.what) {
      case task_wait::kind::none:
      case task_wait::kind::frame: ready = time_.frame >= t.resume_frame; break;
      case task_wait::kind::seconds: ready = time_.game_time >= t.resume_at - 1e-9; break;
      case task_wait::kind::condition:
        try {
          ready = w.condition();
        } catch (const std::exception& e) {
          log_error("task wait on \"" + owner->path() + "\" failed: " + e.what());
          // A condition that throws counts as met, so the task goes on instead of failing again
          // each frame.
          ready = true;
        }
        break;
    }
    if (!ready) {
      keep.push_back(std::move(t));
      continue;
    }
    t.handle.resume();
    if (t.handle.promise().error) {
      t.handle.promise().error = nullptr;
      log_error("task on \"" + owner->path() + "\" failed");
    }
    if (t.handle.done()) {
      t.handle.destroy();
      continue;
    }
    arm_task(t);
    keep.push_back(std::move(t));
  }
  // Tasks started while these ran were added to tasks_.
  for (auto& t : tasks_) keep.push_back(std::move(t));
  tasks_ = std::move(keep);
}

void world::invoke_after(object& owner, double game_seconds, std::function<void()> fn) {
  delayed_.push_back({owner.handle(), time_.game_time + game_seconds, delayed_order_++, std::move(fn)});
}

void world::run_delayed_calls() {
  std::vector<delayed_call> due;
  std::vector<delayed_call> later;
  // Split before any call runs, so a call that schedules another, even with zero delay, puts it in
  // delayed_ for the next frame.
  for (auto& d : delayed_) (time_.game_time >= d.due - 1e-9 ? due : later).push_back(std::move(d));
  delayed_ = std::move(later);
  // Earliest due first, ties in the order they were asked for: dues 1.00 (order 4), 1.00 (order 5)
  // and 0.98 (order 7) run as 7, 4, 5.
  std::sort(due.begin(), due.end(), [](const delayed_call& a, const delayed_call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& d : due) {
    // Checked just before each call, because an earlier one may have destroyed this owner.
    object* owner = d.owner.get();
    if (!owner || owner->destroy_pending_) continue;
    try {
      d.fn();
    } catch (const std::exception& e) {
      log_error("delayed call on \"" + owner->path() + "\" failed: " + e.what());
    }
  }
}

}  // namespace engine
