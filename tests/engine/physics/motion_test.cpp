// Stepping, moving and switching bodies: one step is exactly dt, a kinematic
// plate carries what lies on it, accelerations ignore mass and last one step.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "scene.h"

namespace {

using namespace physics_test;

const glm::quat upright{1.0f, 0.0f, 0.0f, 0.0f};

TEST(PhysicsMotion, EachStepAdvancesExactlyItsLength) {
  // Bullet's default step arguments run 1/60 s substeps, which would leave
  // a falling body slower than free fall over 50 steps of 0.02 s.
  for (float step_length : {0.02f, 0.01f, 1.0f / 60.0f}) {
    physics_world w;
    body_id ball = w.create_body(ball_desc({0.0f, 10.0f, 0.0f}));
    for (int i = 0; i < 50; ++i) w.step(step_length);
    float t = 50 * step_length;
    EXPECT_NEAR(w.velocity(ball).y, -9.81f * t, 1e-3f) << step_length;
    // Semi-implicit Euler: the position leads the exact parabola by one step.
    EXPECT_NEAR(w.pose(ball)->position.y, 10.0f - 0.5f * 9.81f * t * (t + step_length), 1e-3f)
        << step_length;
  }
}

TEST(PhysicsMotion, KinematicPlateCarriesTheBoxOnIt) {
  physics_world w;
  body_desc plate_desc = box_desc({0.0f, 0.0f, 0.0f}, {2.0f, 0.1f, 2.0f});
  plate_desc.type = body_type::kinematic;
  body_id plate = w.create_body(plate_desc);
  body_id box = w.create_body(box_desc({0.0f, 0.35f, 0.0f}, glm::vec3(0.25f)));
  run(w, 0.5f);  // settle

  float x = 0.0f;
  run(w, 2.0f, [&] {
    x += 0.5f * dt;
    w.move_kinematic(plate, {x, 0.0f, 0.0f}, upright);
  });
  w.step(dt);  // the last target is reached by this step
  EXPECT_NEAR(w.pose(plate)->position.x, x, 1e-4f);
  EXPECT_NEAR(w.pose(box)->position.x, x, 0.05f);
  EXPECT_NEAR(w.pose(box)->position.y, 0.35f, 0.01f);
  EXPECT_FALSE(w.sleeping(box));
}

TEST(PhysicsMotion, KinematicMoveGivesTheStepsVelocityTeleportGivesNone) {
  physics_world w;
  body_desc plate_desc = box_desc({0.0f, 0.0f, 0.0f}, {2.0f, 0.1f, 2.0f});
  plate_desc.type = body_type::kinematic;
  body_id plate = w.create_body(plate_desc);
  body_id box = w.create_body(box_desc({0.0f, 0.35f, 0.0f}, glm::vec3(0.25f)));
  run(w, 0.5f);

  w.move_kinematic(plate, {0.01f, 0.0f, 0.0f}, upright);
  w.step(dt);
  EXPECT_NEAR(w.velocity(plate).x, 0.5f, 1e-3f);
  w.step(dt);  // not moved this step: standing still
  EXPECT_NEAR(w.velocity(plate).x, 0.0f, 1e-6f);

  // Placed, not moved: the box is left behind where it was.
  w.teleport(plate, {1.0f, 0.0f, 0.0f}, upright);
  w.step(dt);
  EXPECT_NEAR(w.velocity(plate).x, 0.0f, 1e-6f);
  EXPECT_NEAR(w.pose(box)->position.x, 0.0f, 0.02f);
}

TEST(PhysicsMotion, MoveOfADynamicBodyReachesTheTargetInOneStep) {
  world_settings weightless;
  weightless.gravity = glm::vec3(0.0f);
  physics_world w(weightless);
  body_id box = w.create_body(box_desc({0.0f, 1.0f, 0.0f}, glm::vec3(0.25f)));
  glm::quat turned = glm::angleAxis(0.3f, glm::vec3(0.0f, 1.0f, 0.0f));
  w.move_kinematic(box, {0.1f, 1.0f, -0.05f}, glm::angleAxis(0.1f, glm::vec3(0, 1, 0)));
  w.move_kinematic(box, {0.2f, 1.0f, -0.1f}, turned);  // the latest call wins
  w.step(dt);
  body_pose p = *w.pose(box);
  EXPECT_NEAR(p.position.x, 0.2f, 1e-4f);
  EXPECT_NEAR(p.position.z, -0.1f, 1e-4f);
  EXPECT_NEAR(glm::angle(p.rotation * glm::inverse(turned)), 0.0f, 1e-3f);
  EXPECT_NEAR(w.velocity(box).x, 10.0f, 1e-3f);
}

TEST(PhysicsMotion, AccelerationIgnoresMassAndLastsOneStep) {
  world_settings weightless;
  weightless.gravity = glm::vec3(0.0f);
  physics_world w(weightless);
  body_id light = w.create_body(box_desc({0.0f, 0.0f, 0.0f}, glm::vec3(0.1f), 0.05f));
  body_id heavy = w.create_body(box_desc({5.0f, 0.0f, 0.0f}, glm::vec3(0.5f), 200.0f));
  for (body_id b : {light, heavy}) {
    w.add_acceleration(b, {0.0f, 0.0f, 50.0f});
    w.add_acceleration(b, {0.0f, 0.0f, 25.0f});  // calls add up
  }
  w.step(dt);
  run(w, 0.2f);  // no more acceleration: the speed stays
  for (body_id b : {light, heavy}) EXPECT_NEAR(w.velocity(b).z, 75.0f * dt, 1e-4f);
}

TEST(PhysicsMotion, AccelerationWakesASleepingBody) {
  physics_world w;
  w.create_body(floor_desc());
  body_id box = w.create_body(box_desc({0.0f, 0.25f, 0.0f}, glm::vec3(0.25f)));
  run(w, 4.0f);
  ASSERT_TRUE(w.sleeping(box));
  w.add_acceleration(box, {0.0f, 0.0f, 100.0f});
  w.step(dt);
  EXPECT_FALSE(w.sleeping(box));
  EXPECT_GT(w.velocity(box).z, 0.5f);
}

TEST(PhysicsMotion, SwitchingKinematicHoldsTheBodyAndBackLetsItFall) {
  physics_world w;
  w.create_body(floor_desc());
  body_id box = w.create_body(box_desc({0.0f, 3.0f, 0.0f}, glm::vec3(0.25f), 2.0f));
  run(w, 0.2f);
  w.set_kinematic(box, true);
  EXPECT_TRUE(w.kinematic(box));
  float held = w.pose(box)->position.y;
  run(w, 3.0f);  // also longer than it takes to fall asleep
  EXPECT_NEAR(w.pose(box)->position.y, held, 1e-5f);
  EXPECT_FALSE(w.sleeping(box));
  EXPECT_NEAR(w.velocity(box).y, 0.0f, 1e-6f);

  w.set_kinematic(box, false);
  EXPECT_EQ(w.type(box), body_type::dynamic);
  EXPECT_FLOAT_EQ(w.mass(box), 2.0f);
  run(w, 2.0f);
  EXPECT_NEAR(w.pose(box)->position.y, 0.25f, 0.01f);
}

TEST(PhysicsMotion, KinematicPusherNeverSleeps) {
  physics_world w;
  body_desc pusher = box_desc({0.0f, 1.0f, 0.0f}, glm::vec3(0.5f));
  pusher.type = body_type::kinematic;
  body_id id = w.create_body(pusher);
  run(w, 4.0f);
  w.move_kinematic(id, {0.0f, 1.0f, 0.1f}, upright);
  w.step(dt);
  EXPECT_NEAR(w.pose(id)->position.z, 0.1f, 1e-5f);
}

// A settled machine lays its bodies asleep: a box laid on a plate stays
// asleep while the plate stands (even moved to where it stands), and both
// wake at the plate's first real move, which then carries the box.
TEST(PhysicsMotion, BodiesLaidAsleepStayUntilThePlateUnderThemMoves) {
  physics_world w;
  body_desc plate_desc = box_desc({0.0f, 0.0f, 0.0f}, {2.0f, 0.1f, 2.0f});
  plate_desc.type = body_type::kinematic;
  plate_desc.start_asleep = true;
  body_id plate = w.create_body(plate_desc);
  body_desc box_on_it = box_desc({0.0f, 0.35f, 0.0f}, glm::vec3(0.25f));
  box_on_it.start_asleep = true;
  body_id box = w.create_body(box_on_it);
  run(w, 1.0f, [&] { w.move_kinematic(plate, {0.0f, 0.0f, 0.0f}, upright); });
  EXPECT_TRUE(w.sleeping(box));
  EXPECT_EQ(w.pose(box)->position, glm::vec3(0.0f, 0.35f, 0.0f));

  float x = 0.0f;
  run(w, 1.0f, [&] {
    x += 0.5f * dt;
    w.move_kinematic(plate, {x, 0.0f, 0.0f}, upright);
  });
  EXPECT_FALSE(w.sleeping(box));
  EXPECT_NEAR(w.pose(box)->position.y, 0.35f, 0.01f);
  EXPECT_NEAR(w.pose(box)->position.x, x, 0.05f);
}

// A fixed platform moved by an animation (a teleport each frame) wakes a
// body laid asleep on it, though the two have never touched yet.
TEST(PhysicsMotion, ABodyLaidAsleepWakesWhenItsPlatformIsMoved) {
  physics_world w;
  body_desc platform = box_desc({0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 1.0f});
  platform.type = body_type::fixed;
  body_id shelf = w.create_body(platform);
  body_desc rider = box_desc({0.0f, 0.35f, 0.0f}, glm::vec3(0.25f));
  rider.start_asleep = true;
  body_id box = w.create_body(rider);
  run(w, 0.5f);
  ASSERT_TRUE(w.sleeping(box));
  w.teleport(shelf, {0.0f, -1.0f, 0.0f}, upright);
  run(w, 0.5f);
  EXPECT_FALSE(w.sleeping(box));
  EXPECT_LT(w.pose(box)->position.y, 0.0f);
}

TEST(PhysicsMotion, FixedBodiesIgnoreMotionCalls) {
  physics_world w;
  body_id floor = w.create_body(floor_desc());
  w.move_kinematic(floor, {0.0f, 5.0f, 0.0f}, upright);
  w.set_velocity(floor, {1.0f, 0.0f, 0.0f});
  w.add_acceleration(floor, {0.0f, 10.0f, 0.0f});
  w.set_kinematic(floor, true);
  run(w, 0.2f);
  EXPECT_EQ(w.type(floor), body_type::fixed);
  EXPECT_NEAR(w.pose(floor)->position.y, -0.25f, 1e-6f);
  EXPECT_EQ(w.velocity(floor), glm::vec3(0.0f));
}

TEST(PhysicsMotion, KillPlaneReportsEachFallOnce) {
  world_settings s;
  s.kill_height = -2.0f;
  physics_world w(s);
  w.create_body(floor_desc(1.0f));
  body_id stays = w.create_body(ball_desc({0.0f, 1.0f, 0.0f}));
  body_id drops = w.create_body(ball_desc({3.0f, 1.0f, 0.0f}));
  int reports = 0;
  run(w, 2.0f, [&] {
    for (body_id b : w.fallen()) {
      EXPECT_EQ(b, drops);
      ++reports;
    }
  });
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(w.contains(stays));

  w.teleport(drops, {3.0f, 1.0f, 0.0f}, upright);  // back above: armed again
  w.set_velocity(drops, glm::vec3(0.0f));
  run(w, 2.0f, [&] { reports += static_cast<int>(w.fallen().size()); });
  EXPECT_EQ(reports, 2);
}

}  // namespace
