// Collision shapes a body can be built from, as plain values. Every length is
// in world units and must be positive and finite; a shape that breaks this
// makes create_body fail. Shapes with an axis (capsule, cylinder) lie along
// their local y. Floors and walls are boxes at least 0.5 thick: thin bodies
// and triangle meshes let fast coins tunnel through.
#pragma once

#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

struct box_shape {
  glm::vec3 half_extents{0.5f};
};

struct sphere_shape {
  float radius = 0.5f;
};

// `height` is the whole length from tip to tip, caps included; a height
// below twice the radius makes a sphere.
struct capsule_shape {
  float radius = 0.5f;
  float height = 2.0f;
};

// A thin cylinder (a coin) is rounded at its rims by a collision margin of
// two thirds of the smaller of radius and half height (at most 0.04), keeping
// its size: resting contacts stay within the margin, which is faster and
// steadier than Bullet's own tenth.
struct cylinder_shape {
  float radius = 0.5f;
  float half_height = 0.5f;
};

// The convex hull of the points, in the body's local frame; at least four
// points that span a volume.
struct convex_hull_shape {
  std::vector<glm::vec3> points;
};

struct compound_child;

// Child shapes placed in the body's local frame. The body's origin stays
// where the caller put it: mass is spread as if the compound's bounding box
// were solid around that origin.
struct compound_shape {
  std::vector<compound_child> children;
};

using shape = std::variant<box_shape, sphere_shape, capsule_shape, cylinder_shape,
                           convex_hull_shape, compound_shape>;

struct compound_child {
  physics::shape shape;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine::physics
