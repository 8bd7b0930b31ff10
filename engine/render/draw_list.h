// What the scene side hands the renderer each frame: plain values, no scene
// objects. The scene side owns the lists, refills them every frame (clear()
// keeps their memory) and passes them by reference; the renderer copies what
// it needs during the call and keeps nothing.
//
// Space: the world is right-handed with y up. The camera looks along its own
// -z with +y up. Screen space (the UI pass) is in window drawable pixels,
// origin at the bottom-left, y up, like engine::ui::rect.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/mesh_kind.h"
#include "engine/render/texture_id.h"

namespace engine::render {

struct camera_view {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float vertical_fov_degrees = 60.0f;
  float near_plane = 0.1f;
  float far_plane = 100.0f;
};

// A key light from far away, which casts the shadows, a fill light without
// shadows from another side, and a soft ambient term that keeps faces
// turned away from both readable. Shiny and metal surfaces also reflect a
// sky above and a floor below, made from the ambient.
struct directional_light {
  glm::vec3 direction{-0.3f, -1.0f, -0.5f};  // the way the light travels
  glm::vec3 colour{1.0f, 1.0f, 1.0f};
  float intensity = 0.8f;
  glm::vec3 ambient{0.35f, 0.35f, 0.38f};
  glm::vec3 fill_direction{0.6f, -0.3f, -0.7f};
  glm::vec3 fill_colour{0.0f};  // none unless set
};

// What the picture shows where no mesh is: a gradient from the top of the
// view to its bottom. A scene without one shows the frame's clear colour.
struct backdrop_gradient {
  glm::vec3 top{0.12f, 0.10f, 0.16f};
  glm::vec3 bottom{0.12f, 0.10f, 0.16f};
};

struct surface_material {
  float shininess = 32.0f;  // specular exponent; higher is a tighter highlight
  // 0: fully lit; 1: the colour as given, untouched by light (glows, UI-like
  // markers). In between mixes the two.
  float emissive = 0.0f;
};

// A generated model handed to the renderer (renderer::add_model); 0 is
// none.
using model_id = std::uint32_t;

enum class shadow_kind : std::uint8_t {
  none,     // casts no shadow (the room around the machine)
  cast,     // casts one in the shadow map (the highest quality level)
  contact,  // also gets a soft contact shadow under it at the levels below
};

// A colour with alpha 1 is opaque. Below 1 the mesh is see-through (glass):
// drawn after everything opaque, furthest first, blended, casting no
// shadow, and brighter where it is seen edge-on and where the light glints.
struct mesh_instance {
  mesh_kind mesh = mesh_kind::box;
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};
  surface_material material;
  // When set (and known to the renderer) the model is drawn instead of
  // `mesh`, at its own size times the model matrix.
  model_id model_mesh = 0;
  shadow_kind shadow = shadow_kind::cast;
  // A part that stays as it is from frame to frame (the cabinet, the walls,
  // the floor): the renderer may keep its picture and reuse it while the
  // view stays too. Only a hint: a still instance that does change is seen
  // changed all the same, at the cost of drawing the kept picture anew. A
  // see-through one is kept too while nothing drawn each frame can be seen
  // through it, and drawn every frame otherwise.
  bool still = false;
};

// A straight line drawn as a ribbon that faces the camera, unlit.
struct line_segment {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  float width = 0.05f;  // world units
  glm::vec4 colour{1.0f};
};

struct scene_draw_list {
  camera_view camera;
  directional_light light;
  std::optional<backdrop_gradient> background;
  std::vector<mesh_instance> meshes;
  std::vector<line_segment> lines;

  void clear() {
    meshes.clear();
    lines.clear();
  }
};

// Texture coordinates; (0, 0) is the top-left of the picture.
struct uv_rect {
  glm::vec2 min{0.0f, 0.0f};
  glm::vec2 max{1.0f, 1.0f};
};

// One rectangle of the UI pass. Quads are drawn in list order, each over
// the ones before it. The texture's colour is multiplied by `colour`; with
// no texture the quad is plain `colour`. Alpha blends.
struct ui_quad {
  glm::vec2 min{0.0f};  // screen pixels, bottom-left corner before rotation
  glm::vec2 max{0.0f};  // top-right corner before rotation
  float rotation_degrees = 0.0f;  // counter-clockwise about the pivot
  glm::vec2 pivot{0.5f, 0.5f};    // 0..1 within the rectangle
  glm::vec4 colour{1.0f};
  texture_id texture;  // none, an atlas, a picture or a text texture
  uv_rect uv;          // the part of the texture shown (a sprite's rectangle)
};

}  // namespace engine::render
