#include "engine/physics/bullet_world.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

namespace {

// Bullet's sweep and prune answers a ray or a sweep by handing every body in
// the world to the callback, which then casts against each one in full: a
// continuous-collision sweep cost a cast per body, so a heap of n fast
// bodies cost n squared casts. This one first tests each body's box against
// the ray (widened by the swept shape's own box) and hands on only the
// bodies the ray can reach, in the same order. That is what Bullet's tree
// broadphase does: the boxes are those of the step's collision pass, so a
// sweep late in a step misses a body that moved into its path earlier in
// the same step, which the next step's collision pass then meets. Fixed
// bodies, the walls that matter for tunnelling, never move.
class filtered_sweep_and_prune final : public btAxisSweep3 {
 public:
  using btAxisSweep3::btAxisSweep3;

  // Bullet keeps a handle's box only from its first move on; a fixed body
  // never moves, so the box is noted here.
  btBroadphaseProxy* createProxy(const btVector3& aabb_min, const btVector3& aabb_max, int shape_type,
                                 void* owner, int group, int mask, btDispatcher* dispatcher) override {
    btBroadphaseProxy* proxy =
        btAxisSweep3::createProxy(aabb_min, aabb_max, shape_type, owner, group, mask, dispatcher);
    proxy->m_aabbMin = aabb_min;
    proxy->m_aabbMax = aabb_max;
    return proxy;
  }

  void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
               const btVector3& cast_min, const btVector3& cast_max) override {
    const btVector3& inverse = callback.m_rayDirectionInverse;
    if (!std::isfinite(callback.m_lambda_max) || !std::isfinite(inverse.x()) ||
        !std::isfinite(inverse.y()) || !std::isfinite(inverse.z())) {
      btAxisSweep3::rayTest(from, to, callback, cast_min, cast_max);  // a degenerate ray: as Bullet does
      return;
    }
    btVector3 reach_min = from, reach_max = from;
    reach_min.setMin(to);
    reach_max.setMax(to);
    reach_min += cast_min;
    reach_max += cast_max;
    for (unsigned i = 1; i < m_numHandles * 2u + 1u; ++i) {
      const Edge& edge = m_pEdges[0][i];
      if (!edge.IsMax()) continue;
      Handle* handle = getHandle(edge.m_handle);
      if (!TestAabbAgainstAabb2(reach_min, reach_max, handle->m_aabbMin, handle->m_aabbMax)) continue;
      const btVector3 bounds[2] = {handle->m_aabbMin - cast_max, handle->m_aabbMax - cast_min};
      btScalar entry = 1.0f;
      if (!btRayAabb2(from, inverse, callback.m_signs, bounds, entry, 0.0f, callback.m_lambda_max)) continue;
      // The callback may stop the search (a sweep that hit at its start).
      if (!callback.process(handle)) return;
    }
  }
};

}  // namespace

bullet_world::bullet_world(const world_settings& settings)
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())) {
  // The 16-bit sweep-and-prune holds at most 32767 handles.
  auto handles = static_cast<unsigned short>(std::clamp(settings.max_bodies, 1, 32766) + 1);
  // Bullet's raycast accelerator mirrors every proxy into a second tree each
  // step; the few rays a game casts are cheaper without it.
  broadphase = std::make_unique<filtered_sweep_and_prune>(to_bt(settings.bounds_min), to_bt(settings.bounds_max),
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
  // Asleep, a kinematic body does not wake what it touches either; it wakes
  // at its first move (physics_world).
  if (desc.start_asleep && desc.type != body_type::fixed) body->forceActivationState(ISLAND_SLEEPING);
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
