#include "engine/physics/bullet_shape.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include "engine/physics/bullet_convert.h"

namespace engine::physics {

bullet_shape::bullet_shape() = default;
bullet_shape::bullet_shape(bullet_shape&&) noexcept = default;
bullet_shape& bullet_shape::operator=(bullet_shape&&) noexcept = default;
bullet_shape::~bullet_shape() = default;

namespace {

bool usable(float v) { return std::isfinite(v) && v > 0.0f; }
bool usable(glm::vec3 v) { return usable(v.x) && usable(v.y) && usable(v.z); }
bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool usable(glm::quat q) {
  float len = glm::length(q);
  return std::isfinite(len) && len > 1e-6f;
}

struct builder {
  bullet_shape& out;

  btCollisionShape* keep(std::unique_ptr<btCollisionShape> s, bool is_root) {
    auto* raw = s.get();
    if (is_root)
      out.root = std::move(s);
    else
      out.parts.push_back(std::move(s));
    return raw;
  }

  btCollisionShape* fail(std::string why) {
    out.error = std::move(why);
    return nullptr;
  }

  btCollisionShape* build(const shape& s, bool is_root) {
    return std::visit([&](const auto& v) { return make(v, is_root); }, s);
  }

  btCollisionShape* make(const box_shape& b, bool is_root) {
    if (!usable(b.half_extents)) return fail("box half extents must be positive");
    return keep(std::make_unique<btBoxShape>(to_bt(b.half_extents)), is_root);
  }
  btCollisionShape* make(const sphere_shape& b, bool is_root) {
    if (!usable(b.radius)) return fail("sphere radius must be positive");
    return keep(std::make_unique<btSphereShape>(b.radius), is_root);
  }
  btCollisionShape* make(const capsule_shape& b, bool is_root) {
    if (!usable(b.radius) || !usable(b.height))
      return fail("capsule radius and height must be positive");
    float between_caps = std::max(0.0f, b.height - 2.0f * b.radius);
    return keep(std::make_unique<btCapsuleShape>(b.radius, between_caps), is_root);
  }
  btCollisionShape* make(const cylinder_shape& b, bool is_root) {
    if (!usable(b.radius) || !usable(b.half_height))
      return fail("cylinder radius and half height must be positive");
    auto cylinder = std::make_unique<btCylinderShape>(btVector3(b.radius, b.half_height, b.radius));
    // Bullet's own margin for a cylinder is a tenth of its smallest size,
    // 0.003 for a coin: nearly every resting contact then goes deeper than
    // the margin and needs the slow penetration solver, and fast thin coins
    // can be pushed out through the far side of the floor. A margin of two
    // thirds of the smallest size keeps resting contacts within it; the
    // cylinder keeps its size, only its rims are rounded.
    cylinder->setMargin(std::min(0.04f, 2.0f / 3.0f * std::min(b.radius, b.half_height)));
    return keep(std::move(cylinder), is_root);
  }
  btCollisionShape* make(const convex_hull_shape& b, bool is_root) {
    static const char* flat = "convex hull needs at least four finite points spanning a volume";
    if (b.points.size() < 4 || !std::all_of(b.points.begin(), b.points.end(), finite)) return fail(flat);
    // Bullet rounds a hull by its margin outside the faces; the faces are
    // moved in by the same amount first so that the hull keeps its size.
    // A hull without volume cannot be moved in at all.
    btConvexHullComputer inner;
    float margin = inner.compute(&b.points[0].x, sizeof(glm::vec3), static_cast<int>(b.points.size()),
                                 0.04f, 0.25f);
    if (!(margin > 0.0f) || inner.vertices.size() < 4) return fail(flat);
    auto hull = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < inner.vertices.size(); ++i) hull->addPoint(inner.vertices[i], false);
    hull->recalcLocalAabb();
    hull->setMargin(margin);
    return keep(std::move(hull), is_root);
  }
  btCollisionShape* make(const compound_shape& b, bool is_root) {
    if (b.children.empty()) return fail("compound shape needs at least one child");
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    for (const auto& child : b.children) {
      if (!finite(child.position) || !usable(child.rotation))
        return fail("compound child pose must be finite");
      btCollisionShape* part = build(child.shape, false);
      if (!part) return nullptr;
      compound->addChildShape(to_bt(child.position, glm::normalize(child.rotation)), part);
    }
    return keep(std::move(compound), is_root);
  }
};

}  // namespace

bullet_shape make_bullet_shape(const shape& s) {
  bullet_shape out;
  builder{out}.build(s, true);
  if (!out.error.empty()) {
    out.root.reset();
    out.parts.clear();
  }
  return out;
}

}  // namespace engine::physics
