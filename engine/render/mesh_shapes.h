// The geometry of each mesh_kind, built once on the CPU and handed to the
// GPU by the GL back end. Every mesh is closed, its triangles wind
// counter-clockwise seen from outside (back faces may be culled), and its
// normals have unit length. Sizes: see mesh_kind.h.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec3.hpp>

#include "engine/render/mesh_kind.h"

namespace engine::render {

// 32 bytes. The built-in shapes leave colour and surface at their
// defaults; generated models (model_file.h) paint them per vertex.
struct mesh_vertex {
  glm::vec3 position;
  glm::vec3 normal;
  // Multiplied by the instance's colour: a model carries its own colours
  // and is drawn with a white instance colour.
  glm::u8vec4 colour{255, 255, 255, 255};
  // x: gloss, the highlight's strength (255 full); y: metal (255: the
  // highlight and reflections take the surface's colour, as on a coin);
  // z, w: unused, 0.
  glm::u8vec4 surface{255, 0, 0, 0};
};

struct mesh_data {
  std::vector<mesh_vertex> vertices;
  std::vector<std::uint32_t> indices;  // three a triangle

  int triangles() const { return static_cast<int>(indices.size() / 3); }
};

// A shape is built at three levels of detail: the full one for a shape seen
// large, and fewer triangles for one seen small, where the full level's
// extra triangles would cover a pixel or less each yet cost a software
// rasteriser as much as large ones. Every level keeps the shape's size,
// closure and winding.
enum class mesh_detail : std::uint8_t { full, reduced, coarse };
inline constexpr int mesh_detail_count = 3;

mesh_data build_mesh(mesh_kind kind, mesh_detail detail = mesh_detail::full);

// False for a shape that is the same at every level (the box).
bool has_detail_levels(mesh_kind kind);

// The level for a shape whose largest side covers `pixels` of the picture:
// full from full_detail_pixels, reduced from reduced_detail_pixels, else
// coarse.
inline constexpr float full_detail_pixels = 96.0f;
inline constexpr float reduced_detail_pixels = 32.0f;
mesh_detail detail_for_size(float pixels);

}  // namespace engine::render
