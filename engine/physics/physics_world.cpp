/*
 * Runs a Bullet world behind handles made of a slot index and a generation. Each body carries its
 * slot index as Bullet's user index, which is how contacts and ray hits are turned back into
 * handles. A step applies the queued moves, runs Bullet once, then compares the pairs now touching
 * with those of the step before to produce events, and last looks for fallen bodies. Ends caused
 * by a removal are held back and open the next step's events. Calls that take support away from a
 * neighbour also wake it through wake_touching().
 */
#include "engine/physics/physics_world.h"

#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_shape.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/contact_tracker.h"

namespace engine::physics {

namespace {

bool finite(float v) { return std::isfinite(v); }

// Distances are compared squared, so eps is squared too. The rotation test takes the absolute dot
// product because q and -q are the same rotation.
bool same_pose(const btTransform& a, const btTransform& b) {
  constexpr btScalar eps = 1e-6f;
  return (a.getOrigin() - b.getOrigin()).length2() < eps * eps &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < eps;
}
bool finite(glm::vec3 v) { return finite(v.x) && finite(v.y) && finite(v.z); }
// Any finite length above 1e-6 will do, not just 1: teleport() and move_kinematic() normalise
// before use. A zero quaternion has no direction to normalise.
bool usable(glm::quat q) {
  float len = glm::length(q);
  return finite(len) && len > 1e-6f;
}

// Why the description cannot make a body, or empty if it can.
std::string check(const body_desc& d) {
  // A fixed body's mass is not checked, since create_body() records 0 for it. Written as a negated
  // test so that NaN is refused too.
  if (d.type != body_type::fixed && !(finite(d.mass) && d.mass > 0.0f))
    return "a moving body needs a positive mass";
  if (!finite(d.position) || !usable(d.rotation)) return "the pose must be finite";
  for (float v : {d.friction, d.rolling_friction, d.restitution, d.linear_damping, d.angular_damping,
                  d.ccd_motion_threshold, d.ccd_swept_sphere_radius, d.sleep_linear_speed,
                  d.sleep_angular_speed})
    if (!(finite(v) && v >= 0.0f)) return "material, damping, sleep and CCD values must be >= 0";
  return {};
}

// One body's place in the table. The place is reused after a removal, and only the generation
// carries over from one body to the next.
struct slot {
  // Declared so that the body goes before the shapes it points at.
  bullet_shape shape;
  // Null while the slot is free.
  std::unique_ptr<btRigidBody> body;
  // Goes up at each removal, so that handles to the former body stop matching.
  std::uint32_t generation = 1;
  body_type type = body_type::dynamic;
  // Kept here because a kinematic body still needs it when set_kinematic() makes it dynamic again.
  float mass = 0.0f;
  std::uint64_t user = 0;
  // The target of a pending move_kinematic(), used up by the next step.
  std::optional<btTransform> move;
  // Which side of the kill height the body was on after the last step, so that one fall is
  // reported once.
  bool below_kill_height = false;
};

// A ray callback that can pass through triggers.
struct first_hit : btCollisionWorld::ClosestRayResultCallback {
  first_hit(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), hit_triggers(triggers) {}
  // Runs before the exact ray test. A body without contact response is a trigger; skipping it here
  // lets the ray reach what lies behind it.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!hit_triggers && !object->hasContactResponse()) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  bool hit_triggers;
};

}  // namespace

struct physics_world::impl {
  explicit impl(const world_settings& s) : settings(s), bullet(s) {}
  // Members are destroyed in reverse order, so the slots go before the Bullet world. Taking the
  // bodies out first keeps that world from pointing at freed ones.
  ~impl() {
    for (auto& s : slots)
      if (s.body) bullet.dynamics->removeRigidBody(s.body.get());
  }

  // Handle {4, 1} stops matching once its body is removed, because slot 4 moves on to generation
  // 2, even if a new body takes the slot.
  slot* find(body_id id) {
    if (!id || id.index >= slots.size()) return nullptr;
    slot& s = slots[id.index];
    return s.body && s.generation == id.generation ? &s : nullptr;
  }
  const slot* find(body_id id) const { return const_cast<impl*>(this)->find(id); }
  body_id id_of(std::uint32_t index) const { return {index, slots[index].generation}; }
  // Relies on create_body() having stored the slot index in the body.
  body_id id_of(const btCollisionObject* o) const {
    return id_of(static_cast<std::uint32_t>(o->getUserIndex()));
  }

  // Bullet does not wake a sleeping body when what holds it up goes, moves
  // or stops blocking; left asleep it would hang in the air. The bodies it
  // touches are known from the contacts; a body laid asleep has touched
  // nothing yet, so those whose bounds overlap its bounds wake too.
  void wake_touching(body_id id) {
    // These pairs date from the last step's contacts, so they still name the neighbours after a
    // body has been moved or switched.
    for (const touching_pair& p : contacts.touching()) {
      if (p.a != id && p.b != id) continue;
      slot& other = slots[(p.a == id ? p.b : p.a).index];
      if (other.body && other.type == body_type::dynamic) other.body->activate(true);
    }
    slot* s = find(id);
    // The broadphase proxy stands for the body's bounds; the pair cache below lists the proxies
    // whose bounds overlap.
    const btBroadphaseProxy* proxy = s && s->body ? s->body->getBroadphaseHandle() : nullptr;
    if (!proxy) return;
    btBroadphasePairArray& pairs = bullet.dynamics->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const btBroadphasePair& pair = pairs[i];
      if (pair.m_pProxy0 != proxy && pair.m_pProxy1 != proxy) continue;
      const btBroadphaseProxy* other = pair.m_pProxy0 == proxy ? pair.m_pProxy1 : pair.m_pProxy0;
      auto* o = static_cast<btCollisionObject*>(other->m_clientObject);
      // Kinematic bodies are left out: one laid asleep waits for a move of its own, in
      // apply_moves().
      if (o && o->getActivationState() == ISLAND_SLEEPING && !o->isStaticOrKinematicObject()) o->activate(true);
    }
  }

  // Turns the queued targets into motion; has to run just before Bullet steps, with the same dt.
  void apply_moves(float dt) {
    for (std::uint32_t index : moving) {
      slot& s = slots[index];
      // An entry can be stale: teleport() and remove_body() clear the move but leave the index
      // queued. Move, teleport, move queues it twice; the first visit uses the target up and the
      // second stops here.
      if (!s.body || !s.move) continue;
      btRigidBody& body = *s.body;
      if (s.type == body_type::kinematic) {
        // A kinematic body laid asleep wakes for good when it first goes
        // somewhere else (a move to where it stands is no move).
        if (body.getActivationState() == ISLAND_SLEEPING && !same_pose(body.getWorldTransform(), *s.move))
          body.forceActivationState(DISABLE_DEACTIVATION);
        // Bullet derives the velocity of the step from the last pose.
        body.setWorldTransform(*s.move);
      } else {
        btVector3 linear, angular;
        // Gives the velocity that covers the way in one step: 0.1 units with a dt of 0.02 makes 5
        // units per second.
        btTransformUtil::calculateVelocity(body.getWorldTransform(), *s.move, dt, linear, angular);
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
        body.activate(true);
      }
      s.move.reset();
    }
    moving.clear();
  }

  // Reduces each Bullet manifold to one touching pair, with its deepest point, for the contact
  // tracker to compare.
  void gather_contacts() {
    touching.clear();
    btCollisionDispatcher& dispatcher = *bullet.dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      int deepest = -1;
      // Starting at the limit leaves out points that are not closer than it. With 0.005, distances
      // of 0.01, 0.002 and -0.001 choose the last; negative means overlap.
      float deepest_distance = settings.touch_distance;
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        float d = manifold->getContactPoint(p).getDistance();
        if (d < deepest_distance) {
          deepest = p;
          deepest_distance = d;
        }
      }
      if (deepest < 0) continue;
      const btManifoldPoint& point = manifold->getContactPoint(deepest);
      body_id first = id_of(manifold->getBody0());
      body_id second = id_of(manifold->getBody1());
      // Bullet's normal points from the second body towards the first.
      glm::vec3 normal = -to_glm(point.m_normalWorldOnB);
      // Bullet may list the two bodies either way round. The smaller handle goes first, and the
      // normal flips with the swap so that it still points from first to second.
      if (second < first) {
        std::swap(first, second);
        normal = -normal;
      }
      touching.push_back({first, second, slots[first.index].user, slots[second.index].user,
                          to_glm(point.getPositionWorldOnB()), normal});
    }
  }

  void gather_fallen() {
    fallen.clear();
    for (std::uint32_t i = 0; i < slots.size(); ++i) {
      slot& s = slots[i];
      if (!s.body || s.type == body_type::fixed) continue;
      bool below = s.body->getWorldTransform().getOrigin().y() < settings.kill_height;
      // Reports the crossing, not the state. With a kill height of -20, heights of -19, -21, -22,
      // -19 and -21 report the body at the second and the fifth.
      if (below && !s.below_kill_height) fallen.push_back(id_of(i));
      s.below_kill_height = below;
    }
  }

  world_settings settings;
  bullet_world bullet;
  std::vector<slot> slots;
  std::vector<std::uint32_t> free_slots;
  std::vector<std::uint32_t> moving;  // slots with a pending move
  std::size_t live = 0;
  contact_tracker contacts;
  std::vector<touching_pair> touching;       // scratch of the latest step
  std::vector<contact_event> events;         // of the latest step
  std::vector<contact_event> removal_ends;   // for the next step
  std::vector<body_id> fallen;
};

physics_world::physics_world(const world_settings& settings)
    : impl_(std::make_unique<impl>(settings)) {}

physics_world::~physics_world() = default;

const world_settings& physics_world::settings() const { return impl_->settings; }

body_id physics_world::create_body(const body_desc& desc) {
  std::string why = check(desc);
  bullet_shape shape;
  // The shape is built only for a description that passed, and a slot is taken only after the last
  // check, so a failure leaves the table as it was.
  if (why.empty()) {
    shape = make_bullet_shape(desc.shape);
    why = shape.error;
  }
  // A limit of zero or less still allows one body.
  if (why.empty() && impl_->live >= static_cast<std::size_t>(std::max(1, impl_->settings.max_bodies)))
    why = "the world is full";
  if (!why.empty()) {
    log_error("physics: cannot create body: " + why);
    return {};
  }

  std::uint32_t index;
  if (!impl_->free_slots.empty()) {
    index = impl_->free_slots.back();
    impl_->free_slots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(impl_->slots.size());
    impl_->slots.emplace_back();
  }
  // Taken after the table has grown, since growing can move the slots.
  slot& s = impl_->slots[index];
  // The shape settles in the slot before the body is made, because the body points at its root.
  s.shape = std::move(shape);
  s.body = make_rigid_body(desc, *s.shape.root);
  s.body->setUserIndex(static_cast<int>(index));
  s.type = desc.type;
  s.mass = desc.type == body_type::fixed ? 0.0f : desc.mass;
  s.user = desc.user;
  s.move.reset();
  s.below_kill_height = false;
  impl_->bullet.dynamics->addRigidBody(s.body.get());
  ++impl_->live;
  // The generation is the one left by the slot's last removal, or 1 for a new slot.
  return impl_->id_of(index);
}

void physics_world::remove_body(body_id id) {
  slot* s = impl_->find(id);
  if (!s) return;
  // Must come first: it needs the handle still valid and the contacts and overlapping bounds still
  // in place.
  impl_->wake_touching(id);
  // Drops the body's pairs from the tracker and keeps their end events for the next step.
  impl_->contacts.remove(id, impl_->removal_ends);
  impl_->bullet.dynamics->removeRigidBody(s->body.get());
  // The body goes before the shape it points at.
  s->body.reset();
  s->shape = {};
  s->move.reset();
  // Generation 0 is the empty handle's; skip it when the counter wraps.
  if (++s->generation == 0) s->generation = 1;
  impl_->free_slots.push_back(id.index);
  --impl_->live;
}

bool physics_world::contains(body_id id) const { return impl_->find(id) != nullptr; }
std::size_t physics_world::body_count() const { return impl_->live; }

void physics_world::step(float dt) {
  // A refused step changes nothing, so events() and fallen() still show the step before.
  if (!(finite(dt) && dt > 0.0f)) {
    log_error("physics: step length must be positive, got " + std::to_string(dt));
    return;
  }
  impl_->apply_moves(dt);
  impl_->bullet.step(dt);
  // Removal ends become the start of this step's list. The swap hands the old list's storage over
  // for reuse, which is why it is cleared next.
  impl_->events.swap(impl_->removal_ends);
  impl_->removal_ends.clear();
  impl_->gather_contacts();
  impl_->contacts.update(impl_->touching, impl_->events);
  impl_->gather_fallen();
}

const std::vector<contact_event>& physics_world::events() const { return impl_->events; }
const std::vector<body_id>& physics_world::fallen() const { return impl_->fallen; }

std::optional<body_pose> physics_world::pose(body_id id) const {
  const slot* s = impl_->find(id);
  if (!s) return std::nullopt;
  const btTransform& t = s->body->getWorldTransform();
  return body_pose{to_glm(t.getOrigin()), to_glm(t.getRotation())};
}

std::optional<body_type> physics_world::type(body_id id) const {
  const slot* s = impl_->find(id);
  return s ? std::optional(s->type) : std::nullopt;
}

std::uint64_t physics_world::user(body_id id) const {
  const slot* s = impl_->find(id);
  // A stale handle reads as 0, the same as a body created without a key.
  return s ? s->user : 0;
}

float physics_world::mass(body_id id) const {
  const slot* s = impl_->find(id);
  return s ? s->mass : 0.0f;
}

void physics_world::teleport(body_id id, glm::vec3 position, glm::quat rotation) {
  slot* s = impl_->find(id);
  if (!s || !finite(position) || !usable(rotation)) return;
  btTransform t = to_bt(position, glm::normalize(rotation));
  s->body->setWorldTransform(t);
  // Bullet takes a kinematic body's velocity from the difference between this pose and the world
  // pose; setting both alike makes it zero.
  s->body->setInterpolationWorldTransform(t);
  s->move.reset();
  if (s->type == body_type::dynamic) s->body->activate(true);
  // Runs before the bounds are refreshed, so the overlaps it finds are those at the old place,
  // where something may have lost its support.
  impl_->wake_touching(id);
  // Brings the broadphase up to date at once, so that a raycast before the next step finds the
  // body in its new place.
  impl_->bullet.dynamics->updateSingleAabb(s->body.get());
}

void physics_world::move_kinematic(body_id id, glm::vec3 position, glm::quat rotation) {
  slot* s = impl_->find(id);
  if (!s || s->type == body_type::fixed || !finite(position) || !usable(rotation)) return;
  // Queued only when no move is pending; a later call just replaces the target.
  if (!s->move) impl_->moving.push_back(id.index);
  s->move = to_bt(position, glm::normalize(rotation));
}

glm::vec3 physics_world::velocity(body_id id) const {
  const slot* s = impl_->find(id);
  return s ? to_glm(s->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void physics_world::set_velocity(body_id id, glm::vec3 v) {
  slot* s = impl_->find(id);
  if (!s || s->type != body_type::dynamic || !finite(v)) return;
  s->body->setLinearVelocity(to_bt(v));
  s->body->activate(true);
}

glm::vec3 physics_world::angular_velocity(body_id id) const {
  const slot* s = impl_->find(id);
  return s ? to_glm(s->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void physics_world::set_angular_velocity(body_id id, glm::vec3 w) {
  slot* s = impl_->find(id);
  if (!s || s->type != body_type::dynamic || !finite(w)) return;
  s->body->setAngularVelocity(to_bt(w));
  s->body->activate(true);
}

// Scaling by mass cancels Bullet's division by it: a mass of 2 and an acceleration of 3 give a
// force of 6, which again yields 3.
void physics_world::add_acceleration(body_id id, glm::vec3 a) {
  slot* s = impl_->find(id);
  if (!s || s->type != body_type::dynamic || !finite(a)) return;
  // Bullet clears accumulated forces after every step.
  s->body->applyCentralForce(to_bt(a * s->mass));
  s->body->activate(true);
}

bool physics_world::kinematic(body_id id) const {
  const slot* s = impl_->find(id);
  return s && s->type == body_type::kinematic;
}

void physics_world::set_kinematic(body_id id, bool on) {
  slot* s = impl_->find(id);
  if (!s || s->type == body_type::fixed) return;
  body_type wanted = on ? body_type::kinematic : body_type::dynamic;
  if (s->type == wanted) return;
  // Bullet files a body under its type when it is added, so it goes out and
  // back in. The touching list is kept: pairs that still touch after the
  // next step report nothing, only those the new type drops (a kinematic
  // body never touches a fixed one) end.
  btDiscreteDynamicsWorld& dynamics = *impl_->bullet.dynamics;
  dynamics.removeRigidBody(s->body.get());
  // Done while the body is out of the world, because adding it back files it by the type set here.
  // The stored mass is what a return to dynamic needs.
  apply_body_type(*s->body, wanted, s->mass);
  dynamics.addRigidBody(s->body.get());
  s->type = wanted;
  // The tracker still holds the last step's pairs, so neighbours are found although the body has
  // just been taken out and added again.
  impl_->wake_touching(id);
}

bool physics_world::trigger(body_id id) const {
  const slot* s = impl_->find(id);
  return s && !s->body->hasContactResponse();
}

// Without contact response Bullet still detects contacts but pushes nothing apart, so a trigger
// goes on producing events.
void physics_world::set_trigger(body_id id, bool on) {
  slot* s = impl_->find(id);
  if (!s) return;
  int flags = s->body->getCollisionFlags();
  if (on)
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  else
    flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s->body->setCollisionFlags(flags);
  if (s->type == body_type::dynamic) s->body->activate(true);
  // Bodies resting on it must wake, or they would stay asleep on something that no longer holds
  // them.
  impl_->wake_touching(id);
}

// Answers for dynamic bodies only; a kinematic body laid asleep reads as awake.
bool physics_world::sleeping(body_id id) const {
  const slot* s = impl_->find(id);
  return s && s->type == body_type::dynamic && s->body->getActivationState() == ISLAND_SLEEPING;
}

void physics_world::wake(body_id id) {
  slot* s = impl_->find(id);
  if (s && s->type == body_type::dynamic) s->body->activate(true);
}

std::optional<ray_hit> physics_world::raycast(glm::vec3 from, glm::vec3 to, bool hit_triggers) const {
  if (!finite(from) || !finite(to)) return std::nullopt;
  first_hit hit(to_bt(from), to_bt(to), hit_triggers);
  impl_->bullet.dynamics->rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
  if (!hit.hasHit()) return std::nullopt;
  // The hit object's user index leads back to its slot, and from there to the caller's key.
  body_id id = impl_->id_of(hit.m_collisionObject);
  return ray_hit{id, impl_->slots[id.index].user, to_glm(hit.m_hitPointWorld),
                 to_glm(hit.m_hitNormalWorld), hit.m_closestHitFraction};
}

float physics_world::kill_height() const { return impl_->settings.kill_height; }
// Takes effect at the next step. Raising it from -20 to 0 then reports a body at -5 as fallen,
// since it was not below the old height.
void physics_world::set_kill_height(float y) { impl_->settings.kill_height = y; }

}  // namespace engine::physics
