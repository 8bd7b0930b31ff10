// Physics' turn in the frame. At each fixed step (after every behaviour's
// fixed_update) it:
//   1. builds the bodies of objects that became live since the last step,
//   2. follows objects that code moved: a kinematic body is moved there by
//      motion (carrying what lies on it), a dynamic or fixed one is placed,
//   3. steps the simulation once,
//   4. writes the bodies' poses back to their objects,
//   5. delivers contact ends, then begins, to the behaviours of both objects
//      (sorted by body, so two runs deliver alike), each with the other
//      object's name, tag and rigid body,
//   6. destroys objects that fell below the kill height.
// When an object with a body is freed, its touching pairs end at once: both
// sides get contact_end before the body goes, and never again later.
//
// Made once per world, before any scene is built (engine_parts does it);
// it adds itself to the world's systems and services and leaves them when
// freed, which must happen before the world's end (after its objects are
// gone: world::destroy_all_objects). Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

class rigid_body;
class collider;

// A scene's physics settings, on any one object of the scene.
class physics_settings : public component {
  PELMO_COMPONENT(physics_settings)
 public:
  float kill_height = -20.0f;
  void describe(fields& f) override { f("kill_height", kill_height); }
  void on_attach() override;
};

class physics_system final : public world_system {
 public:
  explicit physics_system(world& w);
  ~physics_system() override;

  physics_world& simulation() { return sim_; }

  // Called by the components.
  void body_attached(rigid_body& rb);
  void body_detached(rigid_body& rb);
  void collider_attached(collider& c);
  void collider_detached(collider& c);
  // Builds pending bodies now (a behaviour may ask for a body's velocity
  // before the first step).
  void build_pending();
  // The body an object's colliders belong to (its own, or its nearest
  // ancestor's), empty if none has been built.
  body_id body_of(const object& o) const;

  void physics_step(world& w, float dt) override;

 private:
  struct slot {
    object_ref obj;
    rigid_body* rb = nullptr;  // null for fixed scenery
    body_id id;
    glm::vec3 synced_position{0.0f};
    glm::quat synced_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool live = false;
  };
  using pair_key = std::pair<std::uint64_t, std::uint64_t>;

  void build_body(object& o, rigid_body* rb);
  void remove_slot(std::uint64_t key);
  // The object whose body o's colliders join: o itself or an ancestor that
  // carries a rigid body; o itself when none does (fixed scenery).
  object& body_owner(object& o) const;
  void follow_moved_objects();
  void write_back_poses();
  void deliver(const contact_event& e);
  void deliver_to(object& self, object* other, std::uint64_t other_key, bool begin,
                  glm::vec3 point, glm::vec3 normal);

  world& world_;
  physics_world sim_;
  slot* find_slot(std::uint64_t key);
  std::uint64_t key_of(const object& o) const;

  std::vector<slot> slots_;  // user key = index + 1
  std::vector<std::uint64_t> free_slots_;
  std::unordered_map<const object*, std::uint64_t> key_by_object_;
  std::vector<object_ref> pending_;
  std::set<pair_key> touching_;
};

}  // namespace engine::physics
