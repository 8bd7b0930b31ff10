// The matrices of a camera_view, as the GL back end uses them (clip space
// z from -1 to 1). Kept apart from GL so that the scene side can use the
// same projection to turn a screen point into a ray.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/draw_list.h"

namespace engine::render {

glm::mat4 view_matrix(const camera_view& camera);
// aspect: width / height of the viewport.
glm::mat4 projection_matrix(const camera_view& camera, float aspect);

// The rotation of the model matrix, for normals: the inverse transpose of
// its upper 3x3, so that non-uniformly scaled meshes (a coin is a flattened
// cylinder) are lit correctly.
glm::mat3 normal_matrix(const glm::mat4& model);

// The key light's view of the box from `low` to `high` for its shadow map:
// an orthographic projection along `light_direction` (the way the light
// travels) that holds the whole box, so every caster in it is in the map.
glm::mat4 shadow_view_projection(glm::vec3 light_direction, glm::vec3 low, glm::vec3 high);

}  // namespace engine::render
