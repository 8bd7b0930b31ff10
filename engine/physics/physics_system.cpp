/*
 * Ties scene objects to simulated bodies through a slot table that maps a numeric key to an
 * object, its rigid body and its body handle. Attached components only queue their object;
 * build_pending() turns the queue into bodies, and the key travels with the body so that events
 * find their slot again. In a step, object poses flow into the simulation before it runs and back
 * out after it, and the synced pose kept in a slot tells a move made by code from one made by the
 * simulation. The set of touching pairs decides which contact events reach the behaviours.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/continuous_detection.h"
#include "engine/physics/rigid_body.h"

namespace engine::physics {

namespace {

constexpr float moved_epsilon = 1e-5f;

// Multiplies the scales up the parent chain axis by axis, leaving rotations out: 2 under a parent
// of 3 gives 6.
glm::vec3 lossy_scale(const object& o) {
  glm::vec3 s(1.0f);
  for (const object* p = &o; p; p = p->parent()) s *= p->local().scale;
  return s;
}

bool differs(glm::vec3 a, glm::vec3 b) { return glm::any(glm::greaterThan(glm::abs(a - b), glm::vec3(moved_epsilon))); }
// q and -q are the same rotation, hence the absolute value. For unit quaternions the limit is a
// turn of about 0.001 radians.
bool differs(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) < 1.0f - 1e-7f; }

// The colliders of a body: o's own and, for a moving body, those of its
// descendants down to any that carry a body of their own.
void gather(object& o, bool with_children, bool is_root, std::vector<collider*>& out) {
  if (!is_root && o.get<rigid_body>()) return;
  for (auto& c : o.components())
    if (auto* col = dynamic_cast<collider*>(c.get())) out.push_back(col);
  // Fixed scenery takes its own colliders only: a child with no rigid body above it is its own
  // owner in body_owner() and gets a separate body.
  if (!with_children) return;
  for (object* child : o.children())
    if (!child->destroy_pending() && child->active_self()) gather(*child, true, false, out);
}

}  // namespace

void physics_settings::on_attach() {
  if (auto* s = owner().owner_world().service<physics_system>()) s->simulation().set_kill_height(kill_height);
}

physics_system::physics_system(world& w) : world_(w) {
  w.add_system(*this);
  w.set_service(this);
}

physics_system::~physics_system() {
  world_.remove_system(*this);
  // Another system may have become the service since; that one stays.
  if (world_.service<physics_system>() == this) world_.set_service<physics_system>(nullptr);
}

// A key is index + 1, so key 3 is slots_[2] and 0 means no slot.
physics_system::slot* physics_system::find_slot(std::uint64_t key) {
  if (key == 0 || key > slots_.size() || !slots_[key - 1].live) return nullptr;
  return &slots_[key - 1];
}

std::uint64_t physics_system::key_of(const object& o) const {
  auto it = key_by_object_.find(&o);
  return it == key_by_object_.end() ? 0 : it->second;
}

object& physics_system::body_owner(object& o) const {
  for (object* p = &o; p; p = p->parent())
    if (p->get<rigid_body>()) return *p;
  return o;
}

body_id physics_system::body_of(const object& o) const {
  for (const object* p = &o; p; p = p->parent()) {
    if (std::uint64_t k = key_of(*p)) return slots_[k - 1].id;
    // A rigid body that is not built yet ends the search, so that an outer body is not returned in
    // its place.
    if (p->get<rigid_body>()) break;
  }
  return {};
}

// Only queues: the body is made in build_pending(), so colliders attached in the meantime join it.
void physics_system::body_attached(rigid_body& rb) {
  rb.system_ = this;
  pending_.push_back(rb.owner().handle());
}

void physics_system::collider_attached(collider& c) {
  pending_.push_back(body_owner(c.owner()).handle());
}

void physics_system::body_detached(rigid_body& rb) {
  if (std::uint64_t k = key_of(rb.owner())) remove_slot(k);
  rb.id_ = {};
}

void physics_system::collider_detached(collider& c) {
  object& owner = body_owner(c.owner());
  if (&owner == &c.owner()) {
    // Fixed scenery, or a body object whose rigid body goes with it.
    if (!owner.get<rigid_body>())
      if (std::uint64_t k = key_of(owner)) remove_slot(k);
    return;
  }
  // A part of a compound went while its body stays: build the body anew.
  if (!owner.destroy_pending()) pending_.push_back(owner.handle());
}

void physics_system::build_pending() {
  if (pending_.empty()) return;
  std::vector<object_ref> work;
  // Emptying the list first lets contact handlers, run by remove_slot() below, queue more objects;
  // those wait for the next call.
  work.swap(pending_);
  std::vector<object*> unique;
  for (auto& r : work) {
    object* o = r.get();
    // A hidden object has no body; showing it queues it again.
    if (!o || o->destroy_pending() || !o->active_in_hierarchy()) continue;
    // A rigid body with three colliders can be queued four times but must be built once.
    if (std::find(unique.begin(), unique.end(), o) == unique.end()) unique.push_back(o);
  }
  for (object* o : unique) {
    if (std::uint64_t k = key_of(*o)) {
      // Already built: its colliders changed, so it is made again in place.
      const glm::vec3 v = sim_.velocity(slots_[k - 1].id);
      // Frees the old handle, so the velocity has to be read before this. Pairs that touch get
      // their contact_end here.
      remove_slot(k);
      build_body(*o, o->get<rigid_body>());
      // The rebuild may have failed, hence the new lookup. Linear velocity is what carries over,
      // and set_velocity() ignores it unless the body is dynamic.
      if (std::uint64_t nk = key_of(*o)) sim_.set_velocity(slots_[nk - 1].id, v);
    } else {
      build_body(*o, o->get<rigid_body>());
    }
  }
}

void physics_system::build_body(object& o, rigid_body* rb) {
  std::vector<collider*> cols;
  gather(o, rb != nullptr, true, cols);
  if (cols.empty()) {
    if (rb) log_error("rigid body on \"" + o.path() + "\" has no collider; it does not move");
    return;
  }
  const glm::vec3 body_pos = o.world_position();
  const glm::quat body_rot = o.world_rotation();
  const glm::quat inv_rot = glm::inverse(body_rot);

  body_desc d;
  bool any_trigger = false;
  // A lone collider centred on the body's own object needs no offset and gives its shape directly.
  // Any other arrangement becomes a compound, whose children carry offsets.
  if (cols.size() == 1 && &cols[0]->owner() == &o && cols[0]->center == glm::vec3(0.0f)) {
    d.shape = cols[0]->make_shape(lossy_scale(o));
    any_trigger = cols[0]->is_trigger;
  } else {
    compound_shape compound;
    for (collider* c : cols) {
      object& co = c->owner();
      const glm::vec3 scale = lossy_scale(co);
      const glm::vec3 centre_world =
          glm::vec3(co.world_matrix() * glm::vec4(c->center, 1.0f));
      // Offsets are in the body's frame. With the body turned 90 degrees about y, a collider one
      // unit along world x from it is stored at (0, 0, 1).
      compound.children.push_back(
          {c->make_shape(scale), inv_rot * (centre_world - body_pos), inv_rot * co.world_rotation()});
      // One trigger collider makes the whole body a trigger.
      any_trigger = any_trigger || c->is_trigger;
    }
    d.shape = std::move(compound);
  }
  d.position = body_pos;
  d.rotation = body_rot;
  d.trigger = any_trigger;
  if (rb) {
    d.type = rb->kinematic_on_start ? body_type::kinematic : body_type::dynamic;
    d.mass = rb->mass;
    d.friction = rb->friction;
    d.restitution = rb->restitution;
    d.linear_damping = rb->linear_damping;
    d.angular_damping = rb->angular_damping;
    d.sleep_linear_speed = rb->sleep_speed;
    d.sleep_angular_speed = rb->sleep_spin;
    d.start_asleep = rb->start_asleep;
    // Worked out from the finished shape, so d.shape must be set by now.
    if (rb->continuous) {
      const continuous_detection ccd = continuous_detection_for(d.shape);
      d.ccd_motion_threshold = ccd.motion_threshold;
      d.ccd_swept_sphere_radius = ccd.swept_sphere_radius;
    }
  } else {
    d.type = body_type::fixed;
  }

  std::uint64_t key;
  if (!free_slots_.empty()) {
    key = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slots_.emplace_back();
    key = slots_.size();
  }
  d.user = key;
  const body_id id = sim_.create_body(d);
  // On failure the key goes back to the free list; its slot is still not live.
  if (!id) {
    free_slots_.push_back(key);
    return;
  }
  slot& s = slots_[key - 1];
  // The synced pose starts as the build pose, so follow_moved_objects() sees no move until the
  // object leaves it.
  s = slot{o.handle(), rb, id, body_pos, body_rot, true};
  key_by_object_[&o] = key;
  if (rb) rb->id_ = id;
}

void physics_system::remove_slot(std::uint64_t key) {
  slot* s = find_slot(key);
  if (!s) return;
  // Its touching pairs end now, while both sides can still be read.
  std::vector<pair_key> ending;
  // Collected first because the loop below erases from touching_ as it goes.
  for (const pair_key& p : touching_)
    if (p.first == key || p.second == key) ending.push_back(p);
  for (const pair_key& p : ending) {
    // Erased before delivery: the simulation reports this end again in its next step, and
    // deliver() drops it because the pair is gone.
    touching_.erase(p);
    slot* a = find_slot(p.first);
    slot* b = find_slot(p.second);
    object* oa = a ? a->obj.get() : nullptr;
    object* ob = b ? b->obj.get() : nullptr;
    if (oa) deliver_to(*oa, ob, p.second, false, {}, {});
    if (ob) deliver_to(*ob, oa, p.first, false, {}, {});
  }
  // Comes after the deliveries, so that handlers can still query the body.
  sim_.remove_body(s->id);
  if (s->rb) s->rb->id_ = {};
  // Without the object there is no pointer to look up, so the entry is searched by its key
  // instead.
  if (object* o = s->obj.get()) key_by_object_.erase(o);
  else
    std::erase_if(key_by_object_, [key](const auto& kv) { return kv.second == key; });
  *s = slot{};
  free_slots_.push_back(key);
}

void physics_system::follow_moved_objects() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slot& s = slots_[i];
    if (!s.live) continue;
    object* o = s.obj.get();
    if (!o) continue;
    const glm::vec3 p = o->world_position();
    const glm::quat r = o->world_rotation();
    // The synced pose is left alone below the limits, so a slow drift adds up until it counts as a
    // move.
    if (!differs(p, s.synced_position) && !differs(r, s.synced_rotation)) continue;
    // Code moved the object: a kinematic body follows by motion, carrying
    // what lies on it; anything else is placed there.
    if (s.rb && sim_.kinematic(s.id)) sim_.move_kinematic(s.id, p, r);
    else sim_.teleport(s.id, p, r);
    s.synced_position = p;
    s.synced_rotation = r;
  }
}

void physics_system::write_back_poses() {
  for (slot& s : slots_) {
    if (!s.live || !s.rb) continue;
    object* o = s.obj.get();
    if (!o || sim_.sleeping(s.id)) continue;
    if (auto pose = sim_.pose(s.id)) {
      o->set_world_position(pose->position);
      o->set_world_rotation(pose->rotation);
      // Read back rather than copied from the pose: setting a world pose under a parent can round,
      // and follow_moved_objects() must not take the difference for a move.
      s.synced_position = o->world_position();
      s.synced_rotation = o->world_rotation();
    }
  }
}

void physics_system::deliver_to(object& self, object* other, std::uint64_t other_key, bool begin,
                                glm::vec3 point, glm::vec3 normal) {
  // An object about to be destroyed gets no new contacts but still hears the ends of old ones.
  if (begin && self.destroy_pending()) return;
  // Coins and prizes touch each other all the time and listen to nothing.
  if (self.behaviours().empty() || !self.active_in_hierarchy()) return;
  contact c;
  if (other) {
    c.other = other->handle();
    c.other_name = other->name();
    c.other_tag = other->tag();
  }
  if (slot* s = find_slot(other_key)) c.other_body = s->rb;
  c.point = point;
  c.normal = normal;
  // Goes by index and asks the size each turn, since a handler may change the list.
  for (std::size_t k = 0; k < self.behaviours().size(); ++k) {
    behaviour* b = self.behaviours()[k];
    if (!b->enabled() || !b->awoken()) continue;
    // A handler that throws a standard exception is logged, and the ones after it still run.
    try {
      if (begin) b->contact_begin(c);
      else b->contact_end(c);
    } catch (const std::exception& e) {
      log_error(std::string(b->type_name()) + (begin ? ".contact_begin" : ".contact_end") +
                " on \"" + self.path() + "\" failed: " + e.what());
    }
  }
}

void physics_system::deliver(const contact_event& e) {
  // Smaller key first, so bodies 7 and 3 give (3, 7) whichever way round they are reported.
  const pair_key key{std::min(e.user_a, e.user_b), std::max(e.user_a, e.user_b)};
  const bool begin = e.kind == contact_kind::begin;
  // A begin counts only if the pair is new and an end only if it is still recorded, so repeats and
  // ends already sent by remove_slot() stop here.
  if (begin ? !touching_.insert(key).second : touching_.erase(key) == 0) return;
  slot* a = find_slot(e.user_a);
  slot* b = find_slot(e.user_b);
  object* oa = a ? a->obj.get() : nullptr;
  object* ob = b ? b->obj.get() : nullptr;
  if (oa) deliver_to(*oa, ob, e.user_b, begin, e.point, -e.normal);
  if (ob) deliver_to(*ob, oa, e.user_a, begin, e.point, e.normal);
}

// New bodies must exist before poses are compared, and poses are written back before the
// deliveries so that handlers see objects where this step left them.
void physics_system::physics_step(world& w, float dt) {
  build_pending();
  follow_moved_objects();
  sim_.step(dt);
  write_back_poses();
  // The list is the simulation's until the next step; deliveries may add or
  // remove bodies, so work on a copy.
  const std::vector<contact_event> events = sim_.events();
  for (const contact_event& e : events) deliver(e);
  const std::vector<body_id> fallen = sim_.fallen();
  // A delivery above may have removed a fallen body; user() then gives 0, which find_slot() turns
  // into null.
  for (body_id id : fallen)
    if (slot* s = find_slot(sim_.user(id)))
      if (object* o = s->obj.get()) w.destroy(*o);
}

}  // namespace engine::physics
