#include "engine/render/seen_through.h"

#include <initializer_list>

namespace engine::render {

bool never_behind(const world_extent& glass, glm::vec3 eye, const world_extent& other, float touching) {
  for (int axis = 0; axis < 3; ++axis) {
    for (const float side : {-1.0f, 1.0f}) {
      // The face's plane, and how far beyond it a point lies on the outer
      // side.
      const float face = glass.centre[axis] + side * glass.half[axis];
      const float eye_beyond = side * (eye[axis] - face);
      const float other_beyond = side * (other.centre[axis] - face) - other.half[axis];
      if (eye_beyond > 0.0f && other_beyond >= -touching) return true;
    }
  }
  return false;
}

}  // namespace engine::render
