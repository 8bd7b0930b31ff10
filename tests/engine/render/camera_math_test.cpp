#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera_math.h"

namespace engine::render {
namespace {

glm::vec3 to_screen(const camera_view& camera, glm::vec3 world) {
  const glm::vec4 clip = projection_matrix(camera, 0.5625f) * view_matrix(camera) * glm::vec4(world, 1.0f);
  return glm::vec3(clip) / clip.w;
}

TEST(camera, looks_along_its_own_minus_z) {
  struct {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 ahead;  // a point the camera should see at the centre
  } cases[] = {
      {{0, 0, 5}, glm::quat(1, 0, 0, 0), {0, 0, 0}},
      {{0, 0, -5}, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)), {0, 0, 0}},
      {{0, 8, 0}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)), {0, 0, 0}},
      {{3, 1, 2}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), {-2, 1, 2}},
  };
  for (const auto& c : cases) {
    camera_view camera;
    camera.position = c.position;
    camera.rotation = c.rotation;
    const glm::vec3 ndc = to_screen(camera, c.ahead);
    EXPECT_NEAR(ndc.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ndc.y, 0.0f, 1e-4f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
  }
}

TEST(camera, field_of_view_is_vertical_in_degrees) {
  // At 90 degrees, a point as far above the axis as it is ahead sits on the
  // top edge, whatever the aspect.
  camera_view camera;
  camera.vertical_fov_degrees = 90.0f;
  EXPECT_NEAR(to_screen(camera, {0, 4, -4}).y, 1.0f, 1e-4f);
}

TEST(camera, nonsense_settings_still_give_a_finite_projection) {
  const camera_view camera{{0, 0, 0}, {1, 0, 0, 0}, 0.0f, 0.0f, 0.0f};
  const glm::mat4 p = projection_matrix(camera, 0.0f);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
}

TEST(camera, normals_of_a_flattened_shape_stay_perpendicular_to_it) {
  // A coin: a cylinder squashed to a twentieth of its height. The slanted
  // normal (1, 1, 0) must turn towards the flat face, not away from it.
  const glm::mat4 model = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 0.05f, 1.0f));
  const glm::vec3 n = glm::normalize(normal_matrix(model) * glm::vec3(1, 1, 0));
  EXPECT_GT(n.y, 0.99f);
}

}  // namespace
}  // namespace engine::render
