// A linked GL shader program, deleted with its holder. Needs a current GL
// context for its whole life.
#pragma once

#include <optional>
#include <string_view>

#include <epoxy/gl.h>

namespace engine::render {

// The first lines of every shader: the GLSL version and, for OpenGL ES, the
// precisions it needs. The game's shaders are written to compile as both
// GLSL 3.30 and GLSL ES 3.00 below these lines, so the desktop and the
// browser builds share them; this is the one place that tells them apart
// (PELMO_GLES chooses the ES header).
const char* shader_header();
// The ES header, whichever build this is: for checking the shaders as the
// browser build compiles them (tests/engine/render/gles_shaders_test.cpp).
const char* gles_shader_header();

class gl_program {
 public:
  // Builds the program from the two stages' sources, each put after
  // shader_header(). nullopt, with the compiler's message logged under
  // `name`, if either stage fails to compile or the program fails to link.
  static std::optional<gl_program> build(std::string_view name, const char* vertex_source,
                                         const char* fragment_source);
  gl_program(gl_program&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  gl_program& operator=(gl_program&&) = delete;
  gl_program(const gl_program&) = delete;
  ~gl_program();

  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  explicit gl_program(GLuint id) : id_(id) {}
  GLuint id_;
};

}  // namespace engine::render
