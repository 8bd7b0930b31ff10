/*
 * Pushes the bodies resting on a surface. The contact callbacks keep `_rigidbodies` up to date,
 * and `fixed_update` accelerates those still below the target speed.
 */
#include "game/stage/conveyor.h"

#include <algorithm>
#include <cmath>

namespace pelmo {

namespace {
engine::ref<engine::physics::rigid_body> body_of(const engine::contact& c) {
  return {c.other, dynamic_cast<engine::physics::rigid_body*>(c.other_body)};
}
}  // namespace

void aoi::describe(engine::fields& f) {
  f("IsOn", IsOn);
  f("TargetDriveSpeed", TargetDriveSpeed);
  f("DriveDirection", DriveDirection);
  f("_forcePower", _forcePower);
  f("_currentSpeed", _currentSpeed);
  f("_rigidbodies", _rigidbodies);
}

void aoi::start() {
  const float length = glm::length(DriveDirection);
  // Unit length makes the dot product below a true speed; a direction of almost no length becomes
  // zero and pushes nothing.
  DriveDirection = length > 0.00001f ? DriveDirection / length : glm::vec3(0.0f);
  clock_.attach(*this);
}

void aoi::fixed_update() {
  const bool driving = IsOn && clock_.running();
  _currentSpeed = driving ? TargetDriveSpeed : 0.0f;
  // Must come before the loop, which uses each pointer unchecked.
  std::erase_if(_rigidbodies, [](const auto& r) { return !r; });
  if (!driving) return;
  // The sign of the target does not reverse the push; `DriveDirection` alone sets the way.
  const float target = std::abs(TargetDriveSpeed);
  for (auto& r : _rigidbodies) {
    engine::physics::rigid_body* rb = r.get();
    if (glm::dot(rb->velocity(), DriveDirection) < target) rb->add_acceleration(DriveDirection * _forcePower);
  }
}

void aoi::contact_begin(const engine::contact& c) { _rigidbodies.push_back(body_of(c)); }

void aoi::contact_end(const engine::contact& c) {
  const auto rb = body_of(c);
  // Removes one entry only, so a body listed twice stays driven until its second contact ends.
  auto it = std::find_if(_rigidbodies.begin(), _rigidbodies.end(), [&](const auto& r) {
    return r.get() == rb.get() && r.object_handle() == rb.object_handle();
  });
  if (it != _rigidbodies.end()) _rigidbodies.erase(it);
}

}  // namespace pelmo
