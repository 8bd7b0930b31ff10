/*
 * Keeps the object tree: parent and child links, the flags inherited down it, world poses and
 * owned components. Switching an object on or off and moving it to another parent follow one
 * order: note the old hierarchy state, change the object, refresh the inherited flags, then tell
 * the world if the state flipped. World poses are not cached but worked out along the parent chain
 * on each call, so moving a parent needs no update of its children.
 */
#include "engine/core/object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"

namespace engine {

object::object(world& w, std::string name) : world_(&w), name_(std::move(name)) {}

object::~object() = default;

// Goes from parent to child, since each object combines its own flags with its parent's refreshed
// ones: active needs both, survives needs either. Where neither result changes, the branch ends,
// as nothing below it can change either.
void object::refresh_inherited_flags() {
  std::vector<object*> stack{this};
  while (!stack.empty()) {
    object* o = stack.back();
    stack.pop_back();
    const object* p = o->parent_;
    const bool active = o->active_ && (!p || p->active_in_hierarchy_);
    const bool survives = o->survives_ || (p && p->survives_in_hierarchy_);
    if (active == o->active_in_hierarchy_ && survives == o->survives_in_hierarchy_) continue;
    o->active_in_hierarchy_ = active;
    o->survives_in_hierarchy_ = survives;
    for (object* c : o->children_) stack.push_back(c);
  }
}

void object::set_survives_scene_load(bool on) {
  survives_ = on;
  refresh_inherited_flags();
}

void object::set_active(bool on) {
  if (on == active_) return;
  const bool was = active_in_hierarchy();
  active_ = on;
  refresh_inherited_flags();
  propagate_active_change(was);
}

void object::propagate_active_change(bool was_active) {
  const bool now = active_in_hierarchy();
  // Switching off a child of an inactive parent leaves both values false, so the world hears
  // nothing; an object that is not live only has its flags updated.
  if (was_active == now || !live_) return;
  world_->set_object_active(*this, now);
}

object* object::find_child(std::string_view n) const {
  // A child waiting to be destroyed is passed over, so a replacement with the same name can be
  // found.
  for (object* c : children_)
    if (c->name_ == n && !c->destroy_pending_) return c;
  return nullptr;
}

object* object::find_descendant(std::string_view path) const {
  const object* cur = this;
  // "a/b" steps to child a, then to its child b; a missing step leaves cur null, and an empty path
  // gives this object.
  while (!path.empty() && cur) {
    const std::size_t slash = path.find('/');
    cur = cur->find_child(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<object*>(cur);
}

std::string object::path() const {
  std::vector<const std::string*> names;
  std::size_t length = 0;
  for (const object* o = this; o; o = o->parent_) {
    names.push_back(&o->name_);
    length += o->name_.size() + 1;
  }
  std::string p;
  p.reserve(length);
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (it != names.rbegin()) p += '/';
    p += **it;
  }
  return p;
}

void object::set_parent(object* new_parent, bool keep_world_pose) {
  if (new_parent == parent_ || new_parent == this) return;
  // Only a descendant can close a cycle, so a leaf (every object as the
  // loader builds it) needs no walk up the new parent's chain.
  if (!children_.empty())
    for (object* p = new_parent; p; p = p->parent_)
      if (p == this) return;
  glm::vec3 wp{};
  glm::quat wr{};
  if (keep_world_pose) {
    // Read before the links change, because the pose is computed through the old parent.
    wp = world_position();
    wr = world_rotation();
  }
  const bool was = active_in_hierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = new_parent;
  if (parent_) parent_->children_.push_back(this);
  if (keep_world_pose) {
    // These convert into the new parent's space, so parent_ must already be set.
    set_world_position(wp);
    set_world_rotation(wr);
  }
  refresh_inherited_flags();
  propagate_active_change(was);
}

glm::mat4 object::world_matrix() const {
  glm::mat4 m = local_.matrix();
  // Each ancestor multiplies from the left, so the local matrix applies first and the root's last.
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
  // With an unrotated, unscaled parent at x = 10, a world x of 12 is stored as local x = 2.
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
  // behaviours_ holds plain pointers to objects that components_ owns.
  if (auto* b = dynamic_cast<behaviour*>(&r)) behaviours_.push_back(b);
  // Comes last, so the world gets a component whose owner and list entries are already in place.
  if (live_) world_->attach_component(*this, r);
  return r;
}

}  // namespace engine
