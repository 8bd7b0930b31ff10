// Scene objects and their components.
//
// An object has a name, a tag, an active flag, a parent, a transform and
// components. The world owns every object; code outside the world holds
// `object_ref` handles, which read as empty once their object has been freed
// (at the end of the frame in which it was destroyed), so they never dangle.
// A raw `object*` or component pointer is valid only for the current call.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/transform.h"

namespace engine {

class world;
class object;
class behaviour;
class fields;

// Base of everything attached to an object: behaviours and engine parts
// (bodies, colliders, renderers, UI rectangles, sound sources...).
class component {
 public:
  virtual ~component() = default;

  // The registered type name ("gui", "rigid_body"); see PELMO_COMPONENT.
  virtual std::string_view type_name() const = 0;
  // Declares the component's fields and operations once, by name.
  virtual void describe(fields&) {}

  object& owner() const { return *owner_; }

  // Called once the object is in the world and its fields are set, before
  // any behaviour of its scene gets awake. Engine parts register with their
  // subsystem here.
  virtual void on_attach() {}
  // Called before the object is freed; the object is still readable.
  virtual void on_detach() {}
  // The object became active or inactive in the hierarchy.
  virtual void on_active_changed(bool /*active*/) {}

 private:
  friend class object;
  object* owner_ = nullptr;
};

// Gives a component class its registered name. Use in the class body:
//   class gui : public engine::behaviour { PELMO_COMPONENT(gui) ... };
#define PELMO_COMPONENT(NAME)                                          \
 public:                                                               \
  static constexpr std::string_view static_type_name = #NAME;          \
  std::string_view type_name() const override { return static_type_name; }

class object_ref {
 public:
  object_ref() = default;
  explicit object_ref(const std::shared_ptr<object>& o) : ptr_(o) {}
  // Empty once the object has been freed.
  object* get() const { return ptr_.lock().get(); }
  explicit operator bool() const { return !ptr_.expired(); }
  object* operator->() const { return get(); }
  bool operator==(const object_ref& other) const {
    return !ptr_.owner_before(other.ptr_) && !other.ptr_.owner_before(ptr_);
  }

 private:
  std::weak_ptr<object> ptr_;
};

// A handle to a component of type T on some object; empty when the object
// is gone.
template <class T>
class ref {
 public:
  ref() = default;
  ref(object_ref obj, T* c) : obj_(std::move(obj)), comp_(c) {}
  T* get() const { return obj_ ? comp_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  const object_ref& object_handle() const { return obj_; }
  void reset() { *this = ref(); }

 private:
  object_ref obj_;
  T* comp_ = nullptr;
};

class object : public std::enable_shared_from_this<object> {
 public:
  object(world& w, std::string name);
  object(const object&) = delete;
  object& operator=(const object&) = delete;
  ~object();

  world& owner_world() const { return *world_; }
  object_ref handle() { return object_ref(shared_from_this()); }

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }

  bool active_self() const { return active_; }
  // Active itself and every ancestor active; kept up to date on each change
  // (as is survives_scene_load), so reading it costs nothing at any depth.
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  // Shows or hides the object and its children.
  void set_active(bool on);

  // Kept when another scene loads (with its children).
  bool survives_scene_load() const { return survives_in_hierarchy_; }
  void set_survives_scene_load(bool on);
  // Asked to be destroyed; freed at the end of the frame.
  bool destroy_pending() const { return destroy_pending_; }

  object* parent() const { return parent_; }
  const std::vector<object*>& children() const { return children_; }
  object* find_child(std::string_view name) const;
  // Path like "Canvas/panel/label" below this object.
  object* find_descendant(std::string_view path) const;
  // "root/child/grandchild".
  std::string path() const;
  // Re-parents; keeps the world pose when keep_world_pose is true.
  void set_parent(object* new_parent, bool keep_world_pose = true);

  transform& local() { return local_; }
  const transform& local() const { return local_; }
  glm::mat4 world_matrix() const;
  glm::vec3 world_position() const;
  glm::quat world_rotation() const;
  void set_world_position(glm::vec3 p);
  void set_world_rotation(glm::quat q);
  // Local Euler angles, each in [0, 360).
  glm::vec3 local_euler_degrees() const { return euler_degrees_from_quat(local_.rotation); }
  void set_local_euler_degrees(glm::vec3 e) { local_.rotation = quat_from_euler_degrees(e); }

  const std::vector<std::unique_ptr<component>>& components() const { return components_; }
  // First component of type T, or nullptr.
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  ref<T> get_ref() {
    return ref<T>(handle(), get<T>());
  }
  component* find_component(std::string_view type_name) const;
  // Adds a component. When the object is already live in the world, the
  // component is attached (and a behaviour gets awake) at once.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& r = *c;
    adopt(std::move(c));
    return r;
  }
  component& adopt(std::unique_ptr<component> c);
  // The behaviours among the components, in component order: the world
  // walks these every frame instead of asking each component what it is.
  const std::vector<behaviour*>& behaviours() const { return behaviours_; }

 private:
  friend class world;
  void propagate_active_change(bool was_active);
  // Recomputes the inherited flags of this object and, where they change,
  // of its descendants: the work is the part of the tree that changes.
  void refresh_inherited_flags();

  world* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool survives_ = false;
  bool active_in_hierarchy_ = true;
  bool survives_in_hierarchy_ = false;
  bool destroy_pending_ = false;
  bool destroy_hooks_run_ = false;
  bool live_ = false;  // in the world's list, components attached
  object* parent_ = nullptr;
  std::vector<object*> children_;
  transform local_;
  std::vector<std::unique_ptr<component>> components_;
  std::vector<behaviour*> behaviours_;
};

}  // namespace engine
