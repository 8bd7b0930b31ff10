// The scene side of drawing: components that scene files put on objects,
// and the function that turns the live objects into the renderer's plain
// draw list each frame. The renderer itself knows nothing of objects.
//
//   camera         the first active one is the view; `field_of_view` in
//                  degrees (vertical), `near`, `far`. It looks along its
//                  object's -z with +y up.
//   light          the first active one lights the scene: `direction` (the
//                  way the key light travels), `colour`, `intensity`,
//                  `ambient`, and a fill light: `fill_direction`,
//                  `fill_colour`.
//   backdrop       the first active one is the picture behind everything:
//                  a gradient from `top` to `bottom`.
//   mesh_renderer  one of the renderer's unit meshes ("box", "cylinder",
//                  "sphere", "capsule", "cup", "wrapped_candy",
//                  "rounded_bar") drawn at the object's pose, scaled by
//                  `size` and moved by `offset` in the object's frame;
//                  `colour` [r, g, b(, a)] (alpha below 1: see-through),
//                  `shininess`, `emissive`. `model` names a generated
//                  model (docs/assets.md) drawn instead, at its own size
//                  times `model_size`, where the renderer has it (else the
//                  mesh is drawn: headless runs have no models). `shadow`:
//                  "cast" (the default), "contact" (also a soft shadow
//                  under it where there is no shadow map) or "none".
//                  `drawn_at`: another object whose pose the mesh is drawn
//                  at instead of its own (a machine's own skin on a part
//                  that all machines share).
//   line_renderer  a straight line between two world points, `from` and
//                  `to` (or between two objects, `from_object` and
//                  `to_object`, when set), `width` and `colour`.
// Main thread only.
#pragma once

#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/animation/colour_target.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/render/draw_list.h"

namespace engine {
class world;
class component_registry;
}  // namespace engine

namespace engine::render {

// A mesh kind as scene files name it; an unknown name does not load.
struct mesh_name {
  mesh_kind kind = mesh_kind::box;
  std::string to_field_text() const;
  void from_field_text(std::string_view text);
};

// How a mesh takes part in shadows, as scene files name it.
struct shadow_name {
  shadow_kind kind = shadow_kind::cast;
  std::string to_field_text() const;
  void from_field_text(std::string_view text);
};

// Generated models by name, as the renderer knows them.
using model_lookup = std::unordered_map<std::string, model_id>;

class camera : public component {
  PELMO_COMPONENT(camera)
 public:
  float field_of_view = 60.0f;
  float near_plane = 0.1f;
  float far_plane = 100.0f;
  void describe(fields& f) override {
    f("field_of_view", field_of_view);
    f("near", near_plane);
    f("far", far_plane);
  }
};

class light : public component {
  PELMO_COMPONENT(light)
 public:
  directional_light settings;
  void describe(fields& f) override {
    f("direction", settings.direction);
    f("colour", settings.colour);
    f("intensity", settings.intensity);
    f("ambient", settings.ambient);
    f("fill_direction", settings.fill_direction);
    f("fill_colour", settings.fill_colour);
  }
};

class backdrop : public component {
  PELMO_COMPONENT(backdrop)
 public:
  backdrop_gradient settings;
  void describe(fields& f) override {
    f("top", settings.top);
    f("bottom", settings.bottom);
  }
};

class mesh_renderer : public component, public colour_target {
  PELMO_COMPONENT(mesh_renderer)
 public:
  mesh_name mesh;
  glm::vec4 colour{1.0f};
  glm::vec3 size{1.0f};
  glm::vec3 offset{0.0f};
  float shininess = 32.0f;
  float emissive = 0.0f;
  std::string model;
  glm::vec3 model_size{1.0f};
  shadow_name shadow;
  bool still = false;  // mesh_instance::still
  object_ref drawn_at;
  void describe(fields& f) override {
    f("mesh", mesh);
    f("colour", colour);
    f("size", size);
    f("offset", offset);
    f("shininess", shininess);
    f("emissive", emissive);
    f("model", model);
    f("model_size", model_size);
    f("shadow", shadow);
    f("still", still);
    f("drawn_at", drawn_at);
  }
  void set_colour(glm::vec4 rgba) override { colour = rgba; }
  // The model's id in `models`, 0 when it has none; remembered per lookup.
  model_id model_in(const model_lookup& models) const;

 private:
  mutable const model_lookup* looked_up_in_ = nullptr;
  mutable std::string looked_up_name_;
  mutable model_id looked_up_ = 0;
};

class line_renderer : public component, public colour_target {
  PELMO_COMPONENT(line_renderer)
 public:
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  object_ref from_object;
  object_ref to_object;
  float width = 0.05f;
  glm::vec4 colour{1.0f};
  void describe(fields& f) override {
    f("from", from);
    f("to", to);
    f("from_object", from_object);
    f("to_object", to_object);
    f("width", width);
    f("colour", colour);
  }
  void set_colour(glm::vec4 rgba) override { colour = rgba; }
  // The two ends this frame: the objects' positions where they are set.
  glm::vec3 start() const;
  glm::vec3 end() const;
};

void register_scene_parts(component_registry& r);

// Fills `out` (cleared first) from every live object that is active in the
// hierarchy; meshes with a model in `models` draw it. False when the scene
// has no active camera (then only the lists are filled and the camera keeps
// its defaults).
bool collect_scene(const world& w, scene_draw_list& out, const model_lookup& models = {});

}  // namespace engine::render
