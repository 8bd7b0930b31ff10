// The 3D pass's line segments: each a flat ribbon of its width turned to
// face the camera, unlit, all in one draw. Needs a current GL context for
// its whole life.
#pragma once

#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_stream.h"
#include "engine/render/renderer.h"

namespace engine::render {

class gl_line_pass {
 public:
  static std::unique_ptr<gl_line_pass> create();
  ~gl_line_pass();
  gl_line_pass(const gl_line_pass&) = delete;
  gl_line_pass& operator=(const gl_line_pass&) = delete;

  void draw(const scene_draw_list& scene, const glm::mat4& view_projection, frame_stats& stats);

 private:
  struct vertex {
    glm::vec3 position;
    glm::vec4 colour;
  };
  explicit gl_line_pass(gl_program program);

  gl_program program_;
  GLint view_projection_;
  GLuint vertex_array_ = 0;
  gl_stream buffer_;
  std::vector<vertex> vertices_;
};

}  // namespace engine::render
