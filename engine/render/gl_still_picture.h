// The picture of a scene's still instances (mesh_instance::still), colour
// and depth, kept from the frame that drew it for the frames after it:
// while nothing it depends on changes (still_picture_key.h), each frame
// puts it back into its target instead of drawing those instances again,
// and draws only what moves over it. Used where no shadow map is drawn (a
// moving body's shadow falls on still parts); needs a current GL context
// for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl_program.h"

namespace engine::render {

// How the kept picture is put back: by GL's framebuffer copy where the
// kept depth can be stored as the target's is (no stencil beside it), else
// by drawing one triangle over the target that reads the picture and
// writes its depth; or always by the drawing. On a software rasteriser the
// drawing costs about what drawing the still parts does, and the copy is
// a plain copy of memory (docs/performance.md).
enum class still_restore : std::uint8_t { copy, draw };

class gl_still_picture {
 public:
  // nullptr, logged, if its shaders do not build.
  static std::unique_ptr<gl_still_picture> create(still_restore restore = still_restore::copy);
  // The shaders that put the picture back by drawing, without the version
  // line (gl_program adds it): to check elsewhere.
  struct shader_sources {
    const char* vertex;
    const char* fragment;
  };
  static shader_sources put_back_shader_sources();
  ~gl_still_picture();
  gl_still_picture(const gl_still_picture&) = delete;
  gl_still_picture& operator=(const gl_still_picture&) = delete;

  // Readies buffers of `size` pixels for putting back into the framebuffer
  // `target` (made anew, and the picture forgotten, when either changes).
  // False, logged once, if the driver refuses them.
  bool prepare(glm::ivec2 size, GLuint target);
  // Whether the kept picture was drawn under another key (or none is kept).
  bool stale(std::uint64_t key) const { return !kept_ || *kept_ != key; }
  // Binds its buffers, with the viewport over them, cleared to
  // `clear_colour`, for the still instances to be drawn; then kept(key).
  void begin_drawing(glm::vec4 clear_colour) const;
  void kept(std::uint64_t key) { kept_ = key; }
  void forget() { kept_.reset(); }
  // Whether put_back copies (else it draws), as last prepared.
  bool copies() const { return copies_; }
  // Writes the kept colour and depth of rows [first_row, end_row) into the
  // target, the picture's size at `origin`, and leaves the target bound,
  // with the depth test on and GL_LESS. Call with no scissor set.
  void put_back(glm::ivec2 origin, int first_row, int end_row) const;

 private:
  gl_still_picture(gl_program program, still_restore restore);
  void release();

  gl_program program_;
  GLint colour_uniform_, depth_uniform_, origin_uniform_;
  still_restore restore_;
  GLuint empty_vertex_array_ = 0;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
  GLuint target_ = 0;
  bool copies_ = false;
  glm::ivec2 refused_size_{-1};
  GLuint refused_target_ = 0;
  std::optional<std::uint64_t> kept_;
};

}  // namespace engine::render
