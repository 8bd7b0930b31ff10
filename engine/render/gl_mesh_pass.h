// The 3D pass's meshes: every mesh kind's geometry on the GPU at each level
// of detail, and one instanced draw per kind and level present in a frame.
// Each instance is drawn at the level its size on the picture calls for.
// Needs a current GL context for its whole life.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_stream.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"

namespace engine::render {

class gl_mesh_pass {
 public:
  // nullptr, logged, if the shaders do not build.
  static std::unique_ptr<gl_mesh_pass> create();
  ~gl_mesh_pass();
  gl_mesh_pass(const gl_mesh_pass&) = delete;
  gl_mesh_pass& operator=(const gl_mesh_pass&) = delete;

  // Draws into the bound target with depth testing; adds to `stats`.
  // `pixels_per_unit`: how many of the target's pixels a length of one
  // across the view covers at a depth of one (the projection's vertical
  // scale times half the target's height).
  void draw(const scene_draw_list& scene, const glm::mat4& view_projection, float pixels_per_unit,
            const quality_preset& quality, frame_stats& stats);

 private:
  // What the GPU reads per instance; matches the shader's i_* inputs.
  struct instance_data {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 colour;
    glm::vec2 material;  // shininess, emissive
  };
  struct mesh_buffers {
    GLuint vertex_array = 0, vertices = 0, indices = 0;
    std::unique_ptr<gl_stream> instances;
    GLsizei index_count = 0;
    int triangles = 0;
    std::vector<instance_data> batch;  // this frame's instances, reused
  };

  struct depth_key {
    float depth;
    std::size_t index;  // in the scene's meshes
  };

  // The shaders of one way of lighting (a quality's lighting settings).
  struct lit_program {
    gl_program program;
    GLint view_projection, to_light, light_colour, ambient, eye;
  };

  gl_mesh_pass() = default;
  // Built on first use; nullptr, logged, if the shaders do not build.
  lit_program* program_for(const quality_preset& quality);
  void upload_meshes();

  std::array<std::unique_ptr<lit_program>, 8> programs_;
  std::vector<depth_key> by_depth_;  // this frame's instances, reused
  // By kind, then level of detail.
  std::array<mesh_buffers, mesh_kind_count * mesh_detail_count> meshes_;
};

}  // namespace engine::render
