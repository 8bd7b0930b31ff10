// Thin fast coins must not pass through a 0.5-thick floor. The coin is the
// game's; its continuous collision sweeps a sphere of 0.2 to 0.3 (measured
// in bench/physics_pusher, docs/performance.md).
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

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

}  // namespace
