// Where the 3D pass draws: its own colour and depth buffers at the
// quality's render scale, multisampled when the quality asks, copied
// (resolved and stretched) onto the window afterwards. Needs a current GL
// context for its whole life.
#pragma once

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

namespace engine::render {

class gl_scene_target {
 public:
  gl_scene_target() = default;
  ~gl_scene_target();
  gl_scene_target(const gl_scene_target&) = delete;
  gl_scene_target& operator=(const gl_scene_target&) = delete;

  // Makes the buffers anew only when the size or the samples change; false,
  // logged, if the driver refuses them.
  bool prepare(glm::ivec2 size, int samples);
  // Binds the buffers for drawing, with the viewport over all of them.
  void bind() const;
  // Copies the picture onto the window's buffer, over `window_size`.
  void copy_to_window(glm::ivec2 window_size) const;

 private:
  void release();

  glm::ivec2 size_{0};
  int samples_ = -1;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  // A plain copy of a multisampled picture: GL resolves samples only
  // between buffers of one size and one format, which the window's buffer
  // need not be.
  GLuint resolved_framebuffer_ = 0, resolved_colour_ = 0;
};

}  // namespace engine::render
