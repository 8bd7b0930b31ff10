// Soft contact shadows: a dark blurred patch on the surface under each body
// that asks for one (shadow_kind::contact), drawn over the opaque meshes
// below the highest quality level, where there is no shadow map. One
// instanced draw of flat quads; the patch is worked out in the shader.
// Needs a current GL context for its whole life.
#pragma once

#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/gl_mesh_pass.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_stream.h"
#include "engine/render/renderer.h"

namespace engine::render {

class gl_contact_shadow_pass {
 public:
  // nullptr, logged, if the shaders do not build.
  static std::unique_ptr<gl_contact_shadow_pass> create();
  ~gl_contact_shadow_pass();
  gl_contact_shadow_pass(const gl_contact_shadow_pass&) = delete;
  gl_contact_shadow_pass& operator=(const gl_contact_shadow_pass&) = delete;

  // Into the bound target, depth tested against what is drawn, writing no
  // depth.
  void draw(const std::vector<gl_mesh_pass::footprint>& under, const glm::mat4& view_projection, frame_stats& stats);

 private:
  explicit gl_contact_shadow_pass(gl_program program);
  gl_program program_;
  GLint view_projection_;
  GLuint vertex_array_ = 0;
  gl_stream instances_;
};

}  // namespace engine::render
