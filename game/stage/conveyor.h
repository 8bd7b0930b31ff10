// `aoi`: the conveyor.
// A conveyor surface: every physics step it accelerates the bodies touching
// it along `DriveDirection` by `_forcePower` (whatever their mass) until
// their speed along it reaches |`TargetDriveSpeed`|.
//
// `IsOn` switches the drive: a conveyor that is off reports a speed of 0 and
// drives nothing. (Scenes set it on every conveyor meant to run.) Until the
// play is paid the machine holds still (machine_clock.h): every conveyor
// then drives nothing and reports 0.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/physics/rigid_body.h"
#include "game/stage/machine_clock.h"

namespace pelmo {

class aoi : public engine::behaviour {
  PELMO_COMPONENT(aoi)
 public:
  bool IsOn = false;
  float TargetDriveSpeed = 3.0f;
  glm::vec3 DriveDirection{0.0f, 0.0f, 1.0f};
  float _forcePower = 50.0f;
  float _currentSpeed = 0.0f;
  // Bodies touching the conveyor; the same body may stand twice, and an
  // entry may be empty (an object without a body, or one destroyed since).
  std::vector<engine::ref<engine::physics::rigid_body>> _rigidbodies;

  float CurrentSpeed() const { return _currentSpeed; }

  void describe(engine::fields& f) override;
  void start() override;
  void fixed_update() override;
  void contact_begin(const engine::contact& c) override;
  void contact_end(const engine::contact& c) override;

 private:
  machine_clock clock_;
};

}  // namespace pelmo
