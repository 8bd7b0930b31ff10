// A linked GL shader program, deleted with its holder. Needs a current GL
// context for its whole life.
#pragma once

#include <optional>
#include <string_view>

#include <epoxy/gl.h>

namespace engine::render {

class gl_program {
 public:
  // nullopt, with the compiler's message logged under `name`, if either
  // stage fails to compile or the program fails to link.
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
