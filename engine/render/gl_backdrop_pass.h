// The backdrop: a gradient over the whole 3D picture, from the top of the
// view to its bottom, drawn first so the meshes stand in front of it.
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

  // Over the bound target, without depth.
  void draw(const backdrop_gradient& colours) const;

 private:
  explicit gl_backdrop_pass(gl_program program);
  gl_program program_;
  GLint top_, bottom_;
  GLuint empty_vertex_array_ = 0;
};

}  // namespace engine::render
