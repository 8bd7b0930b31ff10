#include "engine/render/camera_math.h"

#include <algorithm>
#include <cmath>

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

glm::mat4 shadow_view_projection(glm::vec3 light_direction, glm::vec3 low, glm::vec3 high) {
  const float length = glm::length(light_direction);
  const glm::vec3 along = length > 1e-6f ? light_direction / length : glm::vec3(0.0f, -1.0f, 0.0f);
  // Any up that is not the light's own direction.
  const glm::vec3 up = std::abs(along.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 centre = (low + high) * 0.5f;
  const glm::mat4 view = glm::lookAt(centre - along, centre, up);
  glm::vec3 from(1e30f), to(-1e30f);
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
    const glm::vec3 seen = glm::vec3(view * glm::vec4(p, 1.0f));
    from = glm::min(from, seen);
    to = glm::max(to, seen);
  }
  // The eye looks along -z: depths in front of it are -z.
  const float margin = 0.01f;
  return glm::ortho(from.x - margin, to.x + margin, from.y - margin, to.y + margin, -to.z - margin,
                    -from.z + margin) *
         view;
}

}  // namespace engine::render
