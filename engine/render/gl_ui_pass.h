// The UI pass: screen-space quads in list order, alpha-blended over what is
// drawn, batched into one draw per run of neighbouring quads that share a
// program, a texture and a way of sampling it. Plain quads have a program
// that reads no texture: on a software rasteriser a texture read is most
// of a UI pixel's cost. A quad showing a text-like texture pixel for pixel
// is put on whole pixels and read from its nearest texels (see
// ui_quad_pixels.h); a quad that shows its texture at about its size or
// larger reads only the full-size level, blending four texels instead of
// eight (its mipmaps would not change the picture). A textured quad is
// drawn only over the part whose texels can show (texture_coverage.h), and
// large plain opaque quads (the stage screen's bars) without blending.
// Needs a current GL context for its whole life.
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
  // Its shaders without the version line (gl_program adds it): to check
  // elsewhere.
  struct shader_sources {
    const char* vertex;
    const char* plain_fragment;
    const char* textured_fragment;
  };
  static shader_sources ui_shader_sources();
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
  };
  struct run {
    GLuint texture;  // 0: plain quads
    GLuint sampler;  // 0: the texture's own filtering
    bool blended;    // false: opaque plain quads, written over what is there
    GLint first;
    GLsizei count;
  };
  gl_ui_pass(gl_program plain, gl_program textured);
  GLuint sampler_for(const ui_quad& q, const gl_texture& texture) const;

  gl_program plain_, textured_;
  GLint plain_projection_, textured_projection_, texture_unit_;
  GLuint vertex_array_ = 0;
  GLuint nearest_sampler_ = 0;
  GLuint full_size_sampler_ = 0;  // bilinear from the full-size level alone
  gl_stream buffer_;
  std::vector<vertex> vertices_;
  std::vector<run> runs_;
};

}  // namespace engine::render
