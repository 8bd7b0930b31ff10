// Rigid-body physics over Bullet, behind handles. Knows nothing of scene
// objects: a body carries the caller's user key and that is all.
//
// Threads: one thread (the main thread) owns a world and calls everything.
// Time: step(dt) advances exactly dt, as one Bullet step; the caller keeps
// its own fixed-step accumulator. Poses are read straight from the
// simulation, never interpolated.
// Lifetime: a body lives from create_body until remove_body or the world's
// end. Calls on a removed body's handle do nothing; getters then read as
// empty (no pose, zero vectors, false, 0).
// Order: what a step reports (events(), fallen()) comes in a stable order
// (by body handle, removal ends in removal order), so two identical runs
// report identically.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/body_desc.h"
#include "engine/physics/body_id.h"
#include "engine/physics/contact_event.h"

namespace engine::physics {

struct world_settings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  // The broadphase is a sweep-and-prune grid over this box. Bodies outside
  // it still collide, only more slowly; the default holds a cabinet of about
  // 20 units with room to fall.
  glm::vec3 bounds_min{-50.0f, -50.0f, -50.0f};
  glm::vec3 bounds_max{50.0f, 50.0f, 50.0f};
  int max_bodies = 16000;  // the broadphase's capacity; create_body fails beyond it
  int solver_iterations = 10;
  // Bodies whose origin falls below this height are reported by fallen().
  float kill_height = -20.0f;
  // Two bodies touch while a contact point of theirs is closer than this.
  float touch_distance = 0.005f;
};

struct body_pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct ray_hit {
  body_id body;
  std::uint64_t user = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float fraction = 0.0f;  // 0 at the ray's start, 1 at its end
};

class physics_world {
 public:
  explicit physics_world(const world_settings& settings = {});
  ~physics_world();
  physics_world(const physics_world&) = delete;
  physics_world& operator=(const physics_world&) = delete;

  const world_settings& settings() const;

  // ---- bodies ----
  // An empty handle, with the reason logged, if the description cannot make
  // a body (a size that is not positive, a dynamic body without mass, a
  // non-finite pose, a full broadphase).
  body_id create_body(const body_desc& desc);
  // The body leaves at once. If it touched anything, the end events of its
  // pairs come first in the next step's events(). Removing, placing or
  // switching a body (teleport, set_kinematic, set_trigger) wakes the bodies
  // that touched it, so that nothing sleeps on a support that has gone.
  void remove_body(body_id id);
  bool contains(body_id id) const;
  std::size_t body_count() const;

  // ---- time ----
  // Advances the simulation by dt (> 0) in one step, then gathers contact
  // events and fallen bodies. Pending move_kinematic targets and one-step
  // accelerations are consumed by this step.
  void step(float dt);
  // What the latest step changed: ends of pairs of bodies removed since the
  // step before it (in removal order), then ends of pairs that stopped
  // touching, then begins of pairs that started, each group sorted by (a, b).
  // Valid until the next step.
  const std::vector<contact_event>& events() const;
  // Bodies whose origin went below the kill height in the latest step, each
  // reported once per fall (again only after it has been above it). Valid
  // until the next step.
  const std::vector<body_id>& fallen() const;

  // ---- pose and motion ----
  std::optional<body_pose> pose(body_id id) const;
  std::optional<body_type> type(body_id id) const;
  std::uint64_t user(body_id id) const;
  float mass(body_id id) const;  // 0 for fixed bodies

  // Places the body at once with no motion in between: a kinematic body
  // carries nothing along and gets zero velocity; a dynamic body keeps its
  // velocity and wakes. Cancels a pending move_kinematic.
  void teleport(body_id id, glm::vec3 position, glm::quat rotation);
  // Moves the body to the target over the next step, by motion rather than
  // by placement, so that what it pushes or carries follows. A kinematic body
  // arrives exactly; a dynamic body gets the velocity that would bring it
  // there, and contacts and gravity act on it as usual. The latest call
  // before a step wins. Nothing for fixed bodies.
  void move_kinematic(body_id id, glm::vec3 position, glm::quat rotation);

  // A kinematic body's velocity is that of its latest move and cannot be
  // set; setting a dynamic body's velocity wakes it.
  glm::vec3 velocity(body_id id) const;
  void set_velocity(body_id id, glm::vec3 v);
  glm::vec3 angular_velocity(body_id id) const;
  void set_angular_velocity(body_id id, glm::vec3 w);
  // Adds the acceleration to a dynamic body for the next step only,
  // whatever its mass (force = mass x a), and wakes it. Calls add up.
  void add_acceleration(body_id id, glm::vec3 a);

  // Switches between dynamic and kinematic at run time, keeping pose and
  // contacts. Nothing for fixed bodies.
  bool kinematic(body_id id) const;
  void set_kinematic(body_id id, bool on);
  bool trigger(body_id id) const;
  void set_trigger(body_id id, bool on);

  // Kinematic bodies never sleep (a sleeping pusher would stop carrying).
  bool sleeping(body_id id) const;
  void wake(body_id id);

  // ---- queries ----
  // The first body the segment from `from` to `to` hits; triggers are
  // skipped unless asked for.
  std::optional<ray_hit> raycast(glm::vec3 from, glm::vec3 to, bool hit_triggers = false) const;

  float kill_height() const;
  void set_kill_height(float y);

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
};

}  // namespace engine::physics
