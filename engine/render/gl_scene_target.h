// Where the 3D pass draws. At full resolution without multisampling it
// draws straight into the window's buffer (nothing to copy), when that has a
// depth buffer. Otherwise it
// draws into buffers of its own, at the quality's render scale and with its
// samples, which are then resolved and stretched over the window by drawing
// one textured triangle (GL's framebuffer copy is several times slower on
// the software rasteriser). Needs a current GL context for its whole life.
#pragma once

#include <memory>
#include <optional>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl_program.h"

namespace engine::render {

class gl_scene_target {
 public:
  // nullptr, logged, if its shaders do not build.
  static std::unique_ptr<gl_scene_target> create();
  ~gl_scene_target();
  gl_scene_target(const gl_scene_target&) = delete;
  gl_scene_target& operator=(const gl_scene_target&) = delete;

  // Readies the buffers for a picture of `size` pixels with `samples` for a
  // window of `window_size`; makes them anew only when these change. False,
  // logged the first time, if the driver refuses them.
  bool prepare(glm::ivec2 size, int samples, glm::ivec2 window_size);
  // Binds the buffers for drawing, with the viewport over all of them (on
  // the window: over the picture's place at `origin`), and clears them
  // (only the depth when drawing on the window, whose colour the frame has
  // already cleared).
  void begin_drawing(glm::vec4 clear_colour, glm::ivec2 origin) const;
  // Puts the picture on the window's buffer, `window_size` pixels at
  // `origin`, only the picture's rows [first_row, end_row) where given;
  // nothing to do when drawn there directly.
  void copy_to_window(glm::ivec2 window_size, glm::ivec2 origin, int first_row = 0, int end_row = -1) const;
  // The picture's size in pixels, as last prepared.
  glm::ivec2 size() const { return size_; }
  // Drawn straight into the window's buffer, at the picture's origin there.
  bool direct() const { return framebuffer_ == 0; }
  int samples() const { return samples_; }
  // The framebuffer it draws into (0: the window's).
  GLuint framebuffer() const { return framebuffer_; }

 private:
  gl_scene_target(gl_program present, bool window_has_depth);
  void release();

  gl_program present_;
  GLint present_texture_;
  GLuint empty_vertex_array_ = 0;
  bool window_has_depth_;

  glm::ivec2 size_{0};
  int samples_ = -1;
  bool prepared_ = false;
  glm::ivec2 refused_size_{-1};
  int refused_samples_ = -1;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  // The picture as a texture: the colour buffer itself when there are no
  // samples, else a plain copy that the samples are resolved into.
  GLuint picture_ = 0, resolved_framebuffer_ = 0;
};

}  // namespace engine::render
