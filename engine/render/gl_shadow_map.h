// The key light's shadow map: a depth texture that the casters are drawn
// into from the light, read back by the lit shaders through a comparing
// sampler (each lookup filtered over the four nearest texels, which softens
// the shadow's edge for free). Needs a current GL context for its whole life.
#pragma once

#include <memory>

#include <epoxy/gl.h>

namespace engine::render {

class gl_shadow_map {
 public:
  // nullptr, logged, if the driver refuses the buffers.
  static std::unique_ptr<gl_shadow_map> create(int size);
  ~gl_shadow_map();
  gl_shadow_map(const gl_shadow_map&) = delete;
  gl_shadow_map& operator=(const gl_shadow_map&) = delete;

  // Binds the map's framebuffer with its viewport and clears it to far.
  void begin_drawing() const;
  GLuint texture() const { return texture_; }
  int size() const { return size_; }

 private:
  gl_shadow_map(int size, GLuint texture, GLuint framebuffer) : size_(size), texture_(texture), framebuffer_(framebuffer) {}
  int size_;
  GLuint texture_, framebuffer_;
};

}  // namespace engine::render
