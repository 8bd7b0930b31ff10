// The backdrop: a gradient over the whole 3D picture, from the top of the
// view to its bottom, behind every mesh. It is drawn after the opaque
// meshes, at the far plane, so only the pixels they leave uncovered are
// filled: on a software rasteriser each pixel filled costs, and the
// cabinet covers most of the picture.
// Needs a current GL context for its whole life.
#pragma once

#include <memory>

#include <epoxy/gl.h>

#include "engine/render/draw_list.h"
#include "engine/render/gl_program.h"

namespace engine::render {

class gl_backdrop_pass {
 public:
  // nullptr, logged, if the shaders do not build.
  static std::unique_ptr<gl_backdrop_pass> create();
  ~gl_backdrop_pass();
  gl_backdrop_pass(const gl_backdrop_pass&) = delete;
  gl_backdrop_pass& operator=(const gl_backdrop_pass&) = delete;

  // Into the bound target where its depth is still the far plane's
  // (nothing drawn there yet); writes no depth. Leaves the depth test on,
  // its function GL_LESS.
  void draw(const backdrop_gradient& colours) const;

 private:
  explicit gl_backdrop_pass(gl_program program);
  gl_program program_;
  GLint top_, bottom_;
  GLuint empty_vertex_array_ = 0;
};

}  // namespace engine::render
