/*
 * Measures the box around a shape, recursing through compounds, and derives the sweep's threshold
 * and radius from its sorted half extents. Only the size is returned, not where the box's centre
 * lies.
 */
#include "engine/physics/continuous_detection.h"

#include <algorithm>
#include <array>

#include <glm/glm.hpp>

namespace engine::physics {

namespace {

// The swept sphere's radius over the body's middle half extent.
constexpr float swept_share = 0.85f;

struct extents_of {
  glm::vec3 operator()(const box_shape& b) const { return b.half_extents; }
  glm::vec3 operator()(const sphere_shape& b) const { return glm::vec3(b.radius); }
  glm::vec3 operator()(const capsule_shape& b) const {
    // A height below the diameter still leaves a whole sphere, so the reach along y is at least
    // the radius.
    return {b.radius, std::max(b.radius, 0.5f * b.height), b.radius};
  }
  glm::vec3 operator()(const cylinder_shape& b) const { return {b.radius, b.half_height, b.radius}; }
  glm::vec3 operator()(const convex_hull_shape& b) const {
    glm::vec3 lo(0.0f), hi(0.0f);
    for (std::size_t i = 0; i < b.points.size(); ++i) {
      // The first point seeds both bounds, since starting from zero would stretch the box to the
      // origin. Without points the extents stay zero.
      lo = i == 0 ? b.points[i] : glm::min(lo, b.points[i]);
      hi = i == 0 ? b.points[i] : glm::max(hi, b.points[i]);
    }
    return 0.5f * (hi - lo);
  }
  glm::vec3 operator()(const compound_shape& b) const {
    glm::vec3 lo(0.0f), hi(0.0f);
    bool first = true;
    for (const compound_child& c : b.children) {
      const glm::vec3 half = bounding_half_extents(c.shape);
      // The child's box turned into the body's frame: each axis of the
      // result takes the absolute rotated extents.
      const glm::mat3 turn = glm::mat3_cast(c.rotation);
      glm::vec3 reach(0.0f);
      // Each column is a child axis in the body's frame: half extents (1, 2, 3) turned 90 degrees
      // about z reach (2, 1, 3).
      for (int axis = 0; axis < 3; ++axis) reach += glm::abs(turn[axis]) * half[axis];
      lo = first ? c.position - reach : glm::min(lo, c.position - reach);
      hi = first ? c.position + reach : glm::max(hi, c.position + reach);
      first = false;
    }
    return 0.5f * (hi - lo);
  }
};

}  // namespace

glm::vec3 bounding_half_extents(const shape& s) { return std::visit(extents_of{}, s); }

continuous_detection continuous_detection_for(const shape& s) {
  const glm::vec3 half = bounding_half_extents(s);
  std::array<float, 3> sorted{half.x, half.y, half.z};
  std::sort(sorted.begin(), sorted.end());
  // A cylinder of radius 0.35 and half height 0.03 sorts to 0.03, 0.35, 0.35, giving threshold
  // 0.03 and swept radius 0.2975.
  return {sorted[0], swept_share * sorted[1]};
}

}  // namespace engine::physics
