// The GL back end's textures by handle. Pictures are stored with
// premultiplied alpha, so that filtering never darkens the edges of a
// sprite or a glyph, and, when drawn scaled, with mipmaps, so that sprites
// drawn small stay smooth (see texture_use). Needs a current GL context for its whole life.
#pragma once

#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/image.h"
#include "engine/render/texture_coverage.h"
#include "engine/render/texture_id.h"

namespace engine::render {

struct gl_texture {
  GLuint name = 0;
  glm::ivec2 size{1};
  texture_use use = texture_use::scaled;
  texture_coverage coverage;  // where it shows anything, for the UI pass to draw only there
};

class gl_textures {
 public:
  gl_textures();
  ~gl_textures();
  gl_textures(const gl_textures&) = delete;
  gl_textures& operator=(const gl_textures&) = delete;

  texture_id create(const rgba_image& image, texture_use use);
  void destroy(texture_id id);
  // A texture's GL name, size and use; the plain white texture for the
  // empty handle and for handles that name nothing, so an untextured quad
  // shows its colour.
  const gl_texture& find(texture_id id) const;
  const gl_texture& white() const { return white_; }
  std::size_t size() const { return textures_.size(); }

 private:
  gl_texture white_;
  std::uint32_t next_ = 1;
  std::unordered_map<std::uint32_t, gl_texture> textures_;
};

}  // namespace engine::render
