/*
 * Connects a scene object's body to the physics system of its world. Attaching or showing the
 * object reports the body to that system, and detaching or hiding it takes the body out; system_
 * and id_ are never assigned here. The accessors go through sim_of, which has pending bodies built
 * first, so they can be used right after attaching. Without a system, the simulation is never
 * touched.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace engine::physics {

void rigid_body::describe(fields& f) {
  f("mass", mass);
  f("kinematic", kinematic_on_start);
  f("friction", friction);
  f("restitution", restitution);
  f("linear_damping", linear_damping);
  f("angular_damping", angular_damping);
  f("continuous", continuous);
  f("sleep_speed", sleep_speed);
  f("sleep_spin", sleep_spin);
  f("start_asleep", start_asleep);
}

void rigid_body::on_attach() {
  auto* s = owner().owner_world().service<physics_system>();
  if (!s) {
    log_error("rigid body on \"" + owner().path() + "\": this world has no physics");
    return;
  }
  s->body_attached(*this);
}

void rigid_body::on_detach() {
  if (system_) system_->body_detached(*this);
}

void rigid_body::on_active_changed(bool active) {
  if (!system_) return;
  if (active) system_->body_attached(*this);
  else system_->body_detached(*this);
}

namespace {
// The body, built now if it is still pending; nullptr without physics.
physics_world* sim_of(physics_system* s, const body_id& id, body_id& out) {
  if (!s) return nullptr;
  // id refers to the caller's id_, so an id filled in by the build is seen at once, here and in
  // the caller's next read of id_.
  if (!id) s->build_pending();
  out = id;
  return &s->simulation();
}
}  // namespace

glm::vec3 rigid_body::velocity() const {
  body_id id;
  auto* sim = sim_of(system_, id_, id);
  return sim ? sim->velocity(id_) : glm::vec3(0.0f);
}

void rigid_body::set_velocity(glm::vec3 v) {
  body_id id;
  if (auto* sim = sim_of(system_, id_, id)) sim->set_velocity(id_, v);
}

void rigid_body::add_acceleration(glm::vec3 a) {
  body_id id;
  if (auto* sim = sim_of(system_, id_, id)) sim->add_acceleration(id_, a);
}

void rigid_body::move_position(glm::vec3 position) {
  body_id id;
  auto* sim = sim_of(system_, id_, id);
  if (!sim) return;
  // Only the position is meant to change, so the simulated rotation is passed back; the object's
  // own stands in when there is no pose.
  const auto pose = sim->pose(id_);
  sim->move_kinematic(id_, position, pose ? pose->rotation : owner().world_rotation());
}

bool rigid_body::kinematic() const {
  body_id id;
  auto* sim = sim_of(system_, id_, id);
  // With no simulation or no body yet, the scene's flag is the answer.
  return sim && id_ ? sim->kinematic(id_) : kinematic_on_start;
}

void rigid_body::set_kinematic(bool on) {
  // Stored before sim_of, which may build the body during this call; it also keeps kinematic()
  // right while no body exists.
  kinematic_on_start = on;
  body_id id;
  if (auto* sim = sim_of(system_, id_, id)) sim->set_kinematic(id_, on);
}

bool rigid_body::sleeping() const {
  body_id id;
  auto* sim = sim_of(system_, id_, id);
  return sim && sim->sleeping(id_);
}

bool rigid_body::trigger() const {
  body_id id;
  auto* sim = sim_of(system_, id_, id);
  return sim && sim->trigger(id_);
}

}  // namespace engine::physics
