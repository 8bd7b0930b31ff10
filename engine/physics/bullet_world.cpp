#include "engine/physics/bullet_world.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

bullet_world::bullet_world(const world_settings& settings)
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())) {
  // The 16-bit sweep-and-prune holds at most 32767 handles.
  auto handles = static_cast<unsigned short>(std::clamp(settings.max_bodies, 1, 32766) + 1);
  // Bullet's raycast accelerator mirrors every proxy into a second tree each
  // step; the few rays a game casts are cheaper without it.
  broadphase = std::make_unique<btAxisSweep3>(to_bt(settings.bounds_min), to_bt(settings.bounds_max),
                                              handles, nullptr, true);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                       configuration.get());
  dynamics->setGravity(to_bt(settings.gravity));
  dynamics->setLatencyMotionStateInterpolation(false);
  // Sleeping bodies keep their boxes; whoever moves one by hand updates it.
  dynamics->setForceUpdateAllAabbs(false);
  dynamics->getSolverInfo().m_numIterations = std::max(1, settings.solver_iterations);
}

bullet_world::~bullet_world() = default;

void bullet_world::step(float dt) { dynamics->stepSimulation(dt, 1, dt); }

std::unique_ptr<btRigidBody> make_rigid_body(const body_desc& desc, btCollisionShape& shape) {
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &shape);
  info.m_startWorldTransform = to_bt(desc.position, glm::normalize(desc.rotation));
  info.m_friction = desc.friction;
  info.m_rollingFriction = desc.rolling_friction;
  info.m_restitution = desc.restitution;
  info.m_linearDamping = desc.linear_damping;
  info.m_angularDamping = desc.angular_damping;
  info.m_linearSleepingThreshold = desc.sleep_linear_speed;
  info.m_angularSleepingThreshold = desc.sleep_angular_speed;
  auto body = std::make_unique<btRigidBody>(info);
  if (desc.trigger)
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  body->setCcdMotionThreshold(desc.ccd_motion_threshold);
  body->setCcdSweptSphereRadius(desc.ccd_swept_sphere_radius);
  apply_body_type(*body, desc.type, desc.mass);
  return body;
}

void apply_body_type(btRigidBody& body, body_type type, float mass) {
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (type == body_type::dynamic) {
    btVector3 inertia(0, 0, 0);
    body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.setCollisionFlags(flags & ~btCollisionObject::CF_STATIC_OBJECT);
    body.updateInertiaTensor();
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
    return;
  }
  body.setMassProps(0.0f, btVector3(0, 0, 0));
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  if (type == body_type::kinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    // A kinematic body that falls asleep stops moving what lies on it.
    body.forceActivationState(DISABLE_DEACTIVATION);
    // Its velocity is worked out from where it was at the last step.
    body.setInterpolationWorldTransform(body.getWorldTransform());
  } else {
    body.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    body.forceActivationState(ACTIVE_TAG);
  }
}

}  // namespace engine::physics
