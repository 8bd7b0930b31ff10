#include "engine/core/object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"

namespace engine {

object::object(world& w, std::string name) : world_(&w), name_(std::move(name)) {}

object::~object() = default;

bool object::active_in_hierarchy() const {
  for (const object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

bool object::survives_scene_load() const {
  for (const object* o = this; o; o = o->parent_)
    if (o->survives_) return true;
  return false;
}

void object::set_active(bool on) {
  if (on == active_) return;
  const bool was = active_in_hierarchy();
  active_ = on;
  propagate_active_change(was);
}

void object::propagate_active_change(bool was_active) {
  const bool now = active_in_hierarchy();
  if (was_active == now || !live_) return;
  world_->set_object_active(*this, now);
}

object* object::find_child(std::string_view n) const {
  for (object* c : children_)
    if (c->name_ == n && !c->destroy_pending_) return c;
  return nullptr;
}

object* object::find_descendant(std::string_view path) const {
  const object* cur = this;
  while (!path.empty() && cur) {
    const std::size_t slash = path.find('/');
    cur = cur->find_child(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<object*>(cur);
}

std::string object::path() const {
  std::string p = name_;
  for (const object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void object::set_parent(object* new_parent, bool keep_world_pose) {
  if (new_parent == parent_) return;
  for (object* p = new_parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  const glm::vec3 wp = world_position();
  const glm::quat wr = world_rotation();
  const bool was = active_in_hierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = new_parent;
  if (parent_) parent_->children_.push_back(this);
  if (keep_world_pose) {
    set_world_position(wp);
    set_world_rotation(wr);
  }
  propagate_active_change(was);
}

glm::mat4 object::world_matrix() const {
  glm::mat4 m = local_.matrix();
  for (const object* o = parent_; o; o = o->parent_) m = o->local_.matrix() * m;
  return m;
}

glm::vec3 object::world_position() const {
  if (!parent_) return local_.position;
  return glm::vec3(parent_->world_matrix() * glm::vec4(local_.position, 1.0f));
}

glm::quat object::world_rotation() const {
  glm::quat q = local_.rotation;
  for (const object* o = parent_; o; o = o->parent_) q = o->local_.rotation * q;
  return q;
}

void object::set_world_position(glm::vec3 p) {
  if (!parent_) {
    local_.position = p;
    return;
  }
  local_.position = glm::vec3(glm::inverse(parent_->world_matrix()) * glm::vec4(p, 1.0f));
}

void object::set_world_rotation(glm::quat q) {
  if (!parent_) {
    local_.rotation = q;
    return;
  }
  local_.rotation = glm::normalize(glm::inverse(parent_->world_rotation()) * q);
}

component* object::find_component(std::string_view type) const {
  for (auto& c : components_)
    if (c->type_name() == type) return c.get();
  return nullptr;
}

component& object::adopt(std::unique_ptr<component> c) {
  c->owner_ = this;
  component& r = *c;
  components_.push_back(std::move(c));
  if (live_) world_->attach_component(*this, r);
  return r;
}

}  // namespace engine
