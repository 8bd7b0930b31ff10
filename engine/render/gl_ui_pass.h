// The UI pass: screen-space quads in list order, alpha-blended over what is
// drawn, batched into one draw per run of quads sharing a texture (plain
// quads join any run). A quad showing a text-like texture pixel for pixel
// is put on whole pixels and read from its nearest texels (see
// ui_quad_pixels.h). Needs a current GL context for its whole life.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_stream.h"
#include "engine/render/gl_textures.h"
#include "engine/render/renderer.h"

namespace engine::render {

class gl_ui_pass {
 public:
  static std::unique_ptr<gl_ui_pass> create();
  ~gl_ui_pass();
  gl_ui_pass(const gl_ui_pass&) = delete;
  gl_ui_pass& operator=(const gl_ui_pass&) = delete;

  // Draws into the bound framebuffer, over `viewport` pixels at `origin`.
  void draw(std::span<const ui_quad> quads, glm::ivec2 origin, glm::ivec2 viewport, const gl_textures& textures,
            frame_stats& stats);

 private:
  struct vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 colour;  // premultiplied
    float textured;    // 0: the colour alone
  };
  struct run {
    GLuint texture;
    GLint first;
    GLsizei count;
    bool textured = false;  // holds a textured quad, so its texture is fixed
    bool nearest = false;   // its textured quads show their texels one to one
  };
  explicit gl_ui_pass(gl_program program);

  gl_program program_;
  GLint projection_, texture_unit_;
  GLuint vertex_array_ = 0;
  GLuint nearest_sampler_ = 0;
  gl_stream buffer_;
  std::vector<vertex> vertices_;
  std::vector<run> runs_;
};

}  // namespace engine::render
