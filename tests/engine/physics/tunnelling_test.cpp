// Thin fast coins must not pass through a 0.5-thick floor. The coin is the
// game's; its continuous collision sweeps a sphere of 0.2 to 0.3 (measured
// in bench/physics_pusher, docs/performance.md). Prizes sweep only when they
// move further than half their thinnest side in a step.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/continuous_detection.h"
#include "scene.h"

namespace {

using namespace physics_test;

body_desc coin(glm::vec3 position, glm::quat rotation, float ccd_threshold, float swept_radius) {
  body_desc d;
  d.shape = cylinder_shape{0.35f, 0.03f};
  d.mass = 0.1f;
  d.position = position;
  d.rotation = rotation;
  d.friction = 0.6f;
  d.ccd_motion_threshold = ccd_threshold;
  d.ccd_swept_sphere_radius = swept_radius;
  return d;
}

struct drop {
  const char* name;
  float speed;
  glm::quat rotation;
};

std::vector<drop> drops() {
  glm::quat flat{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat edge = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  glm::quat tilted = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)));
  return {
      {"flat at 10", 10.0f, flat},     {"flat at 25", 25.0f, flat},     {"flat at 50", 50.0f, flat},
      {"on edge at 25", 25.0f, edge},  {"on edge at 50", 50.0f, edge},  {"tilted at 25", 25.0f, tilted},
      {"tilted at 50", 50.0f, tilted},
  };
}

// Where the coin ends after falling from y = 2 at the given speed.
float landing_height(const drop& d, float ccd_threshold, float swept_radius = 0.2f) {
  physics_world w;
  w.create_body(floor_desc());
  // Off the grid of whole units so that the fall is not a lucky fit.
  body_id id = w.create_body(coin({0.13f, 2.07f, -0.21f}, d.rotation, ccd_threshold, swept_radius));
  w.set_velocity(id, {0.0f, -d.speed, 0.0f});
  run(w, 2.0f);
  return w.pose(id)->position.y;
}

TEST(PhysicsTunnelling, FastCoinStaysOnTheFloor) {
  for (float swept : {0.2f, 0.3f})
    for (const auto& d : drops()) {
      float y = landing_height(d, 0.03f, swept);
      EXPECT_GT(y, 0.0f) << d.name << ", swept " << swept;
      EXPECT_LT(y, 0.4f) << d.name << ", swept " << swept;
    }
}

// Proves the drops above are fast enough to matter.
TEST(PhysicsTunnelling, WithoutContinuousDetectionTheFastestDropsFallThrough) {
  int through = 0;
  for (const auto& d : drops())
    if (landing_height(d, 0.0f) < 0.0f) ++through;
  EXPECT_GT(through, 0);
}

// Prize shapes of the game, thinnest first.
struct sized_case {
  const char* name;
  shape body;
  bool swept = true;  // Bullet sweeps convex bodies only, never a compound
};

std::vector<sized_case> prize_shapes() {
  compound_shape dumbbell;
  dumbbell.children.push_back({sphere_shape{0.12f}, {-0.2f, 0.0f, 0.0f}});
  dumbbell.children.push_back({sphere_shape{0.12f}, {0.2f, 0.0f, 0.0f}});
  return {
      {"coin", cylinder_shape{0.35f, 0.03f}},
      {"wafer", box_shape{{0.3f, 0.05f, 0.2f}}},
      {"chocolate bar", box_shape{{0.25f, 0.08f, 0.12f}}},
      {"lollipop stick", capsule_shape{0.06f, 0.6f}},
      {"ball", sphere_shape{0.28f}},
      {"gumdrop", convex_hull_shape{{{-0.2f, 0.0f, -0.2f}, {0.2f, 0.0f, -0.2f}, {0.2f, 0.0f, 0.2f},
                                      {-0.2f, 0.0f, 0.2f}, {0.0f, 0.3f, 0.0f}}}},
      {"dumbbell", dumbbell, false},
  };
}

// Where the body ends after being fired down at the floor, tilted, from y = 2.
float fired_height(const shape& s, float speed, continuous_detection ccd) {
  physics_world w;
  w.create_body(floor_desc());
  body_desc d;
  d.shape = s;
  d.mass = 0.4f;
  d.position = {0.13f, 2.07f, -0.21f};
  d.rotation = glm::angleAxis(glm::radians(20.0f), glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)));
  d.ccd_motion_threshold = ccd.motion_threshold;
  d.ccd_swept_sphere_radius = ccd.swept_sphere_radius;
  body_id id = w.create_body(d);
  w.set_velocity(id, {0.0f, -speed, 0.0f});
  run(w, 2.0f);
  return w.pose(id)->position.y;
}

TEST(PhysicsTunnelling, PrizesSweptByTheirOwnSizeStayOnTheFloor) {
  for (const auto& c : prize_shapes()) {
    const continuous_detection ccd = continuous_detection_for(c.body);
    // Just slower than the threshold, nothing is swept: the step is short
    // enough on its own. Far faster, the sweep holds the body.
    const float unswept_speed = 0.9f * ccd.motion_threshold / dt;
    EXPECT_GT(fired_height(c.body, unswept_speed, {}), 0.0f) << c.name << " at " << unswept_speed;
    if (!c.swept) continue;
    for (float speed : {30.0f, 60.0f})
      EXPECT_GT(fired_height(c.body, speed, ccd), 0.0f) << c.name << " at " << speed;
  }
}

TEST(PhysicsTunnelling, ThresholdsFollowTheThinnestSide) {
  struct expected {
    const char* name;
    float threshold;
  };
  // The coin's is the value measured on the pusher (0.03); the dumbbell's
  // box is two balls wide and one ball high and deep.
  const expected thresholds[] = {{"coin", 0.03f},          {"wafer", 0.05f}, {"chocolate bar", 0.08f},
                                 {"lollipop stick", 0.06f}, {"ball", 0.28f},  {"gumdrop", 0.15f},
                                 {"dumbbell", 0.12f}};
  const auto shapes = prize_shapes();
  ASSERT_EQ(shapes.size(), std::size(thresholds));
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const continuous_detection ccd = continuous_detection_for(shapes[i].body);
    EXPECT_NEAR(ccd.motion_threshold, thresholds[i].threshold, 1e-5f) << thresholds[i].name;
    // The swept sphere stays inside the body across its middle.
    EXPECT_GT(ccd.swept_sphere_radius, ccd.motion_threshold * 0.8f) << thresholds[i].name;
  }
  EXPECT_NEAR(continuous_detection_for(prize_shapes()[0].body).swept_sphere_radius, 0.3f, 0.01f);
  // A compound's child turned a quarter round lies along another axis.
  compound_shape turned;
  turned.children.push_back({box_shape{{0.5f, 0.1f, 0.2f}}, {0.0f, 1.0f, 0.0f},
                             glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f))});
  const glm::vec3 half = bounding_half_extents(turned);
  EXPECT_NEAR(half.x, 0.1f, 1e-5f);
  EXPECT_NEAR(half.y, 0.5f, 1e-5f);
  EXPECT_NEAR(half.z, 0.2f, 1e-5f);
}

}  // namespace
