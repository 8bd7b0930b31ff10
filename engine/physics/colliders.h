// Collider components: the shapes a body (or fixed scenery) is made of, in
// their object's frame, moved by `center`. Sizes are full lengths in the
// object's units, scaled by the object's scale. `trigger` makes the whole
// body a trigger: it reports contacts but pushes and blocks nothing.
//
//   box_collider       size [x, y, z]
//   sphere_collider    radius
//   capsule_collider   radius, height (tip to tip, along y)
//   cylinder_collider  radius, height (along y)
//   hull_collider      points (the convex hull of them)
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/physics/shape.h"

namespace engine::physics {

class collider : public component {
 public:
  glm::vec3 center{0.0f};
  bool is_trigger = false;

  // The shape at the object's scale, before `center`.
  virtual shape make_shape(glm::vec3 scale) const = 0;
  void on_attach() override;
  void on_detach() override;
  void on_active_changed(bool active) override;
  // Switches the trigger flag of the body the collider belongs to.
  void set_trigger(bool on);

 protected:
  void describe_common(fields& f) {
    f("center", center);
    f("trigger", is_trigger);
  }
};

class box_collider : public collider {
  PELMO_COMPONENT(box_collider)
 public:
  glm::vec3 size{1.0f};
  void describe(fields& f) override {
    f("size", size);
    describe_common(f);
  }
  shape make_shape(glm::vec3 scale) const override;
};

class sphere_collider : public collider {
  PELMO_COMPONENT(sphere_collider)
 public:
  float radius = 0.5f;
  void describe(fields& f) override {
    f("radius", radius);
    describe_common(f);
  }
  shape make_shape(glm::vec3 scale) const override;
};

class capsule_collider : public collider {
  PELMO_COMPONENT(capsule_collider)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  void describe(fields& f) override {
    f("radius", radius);
    f("height", height);
    describe_common(f);
  }
  shape make_shape(glm::vec3 scale) const override;
};

class cylinder_collider : public collider {
  PELMO_COMPONENT(cylinder_collider)
 public:
  float radius = 0.5f;
  float height = 1.0f;
  void describe(fields& f) override {
    f("radius", radius);
    f("height", height);
    describe_common(f);
  }
  shape make_shape(glm::vec3 scale) const override;
};

class hull_collider : public collider {
  PELMO_COMPONENT(hull_collider)
 public:
  std::vector<glm::vec3> points;
  void describe(fields& f) override {
    f("points", points);
    describe_common(f);
  }
  shape make_shape(glm::vec3 scale) const override;
};

}  // namespace engine::physics
