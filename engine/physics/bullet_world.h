// The Bullet objects of one world, set up and stepped the way this engine
// needs them. Internal to the physics layer; the benchmark uses it to step
// the very same set-up without the facade.
#pragma once

#include <memory>

#include "engine/physics/body_desc.h"

class btAxisSweep3;
class btCollisionDispatcher;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

namespace engine::physics {

struct world_settings;

// Members are destroyed in reverse order, the dynamics world first. Bodies
// must leave `dynamics` before they are freed: its destructor touches them.
struct bullet_world {
  explicit bullet_world(const world_settings& settings);
  ~bullet_world();
  bullet_world(const bullet_world&) = delete;
  bullet_world& operator=(const bullet_world&) = delete;

  // Exactly one step of dt. Bullet's default arguments would run fixed
  // 1/60 s substeps instead and make a 50 Hz game run at 83 % speed.
  void step(float dt);

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btAxisSweep3> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
};

// A body made from the description around `shape`, not yet in a world. The
// description must already be known to be valid.
std::unique_ptr<btRigidBody> make_rigid_body(const body_desc& desc, btCollisionShape& shape);

// Sets the flags, mass and activation of a type. The body must be outside
// the world: Bullet sorts bodies by type only when they are added.
void apply_body_type(btRigidBody& body, body_type type, float mass);

}  // namespace engine::physics
