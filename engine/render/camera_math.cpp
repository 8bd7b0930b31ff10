#include "engine/render/camera_math.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

glm::mat4 view_matrix(const camera_view& camera) {
  const glm::mat4 placed = glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
  return glm::inverse(placed);
}

glm::mat4 projection_matrix(const camera_view& camera, float aspect) {
  // Guard against values that would make a degenerate matrix (NaNs on
  // screen) rather than trusting every caller.
  const float fov = std::clamp(camera.vertical_fov_degrees, 1.0f, 179.0f);
  const float near_plane = std::max(camera.near_plane, 1e-4f);
  const float far_plane = std::max(camera.far_plane, near_plane * 1.001f);
  return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, near_plane, far_plane);
}

glm::mat3 normal_matrix(const glm::mat4& model) { return glm::transpose(glm::inverse(glm::mat3(model))); }

}  // namespace engine::render
