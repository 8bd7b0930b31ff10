// The geometry of each mesh_kind, built once on the CPU and handed to the
// GPU by the GL back end. Every mesh is closed, its triangles wind
// counter-clockwise seen from outside (back faces may be culled), and its
// normals have unit length. Sizes: see mesh_kind.h.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/mesh_kind.h"

namespace engine::render {

struct mesh_vertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct mesh_data {
  std::vector<mesh_vertex> vertices;
  std::vector<std::uint32_t> indices;  // three a triangle

  int triangles() const { return static_cast<int>(indices.size() / 3); }
};

mesh_data build_mesh(mesh_kind kind);

}  // namespace engine::render
