// A GL buffer rewritten every frame. Its store is kept and overwritten
// while the data fits, and grown only when it does not: a fresh store each
// frame costs the software rasteriser a new allocation, page faults and all.
// Needs a current GL context for its whole life.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include <epoxy/gl.h>

namespace engine::render {

class gl_stream {
 public:
  gl_stream() { glGenBuffers(1, &buffer_); }
  ~gl_stream() { glDeleteBuffers(1, &buffer_); }
  gl_stream(const gl_stream&) = delete;
  gl_stream& operator=(const gl_stream&) = delete;

  GLuint buffer() const { return buffer_; }

  // Binds the buffer to `target` and writes `data` at its start.
  template <class T>
  void upload(GLenum target, const std::vector<T>& data) {
    glBindBuffer(target, buffer_);
    const std::size_t bytes = data.size() * sizeof(T);
    if (bytes > capacity_) {
      capacity_ = std::max(bytes, capacity_ + capacity_ / 2);
      glBufferData(target, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, GLsizeiptr(bytes), data.data());
  }

 private:
  GLuint buffer_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace engine::render
