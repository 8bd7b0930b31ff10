#include "engine/render/gl_textures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::render {
namespace {

GLuint make_texture(int width, int height, bool mipmaps) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  return name;
}

// Premultiplies `image` a band of rows at a time (rather than copying a
// whole atlas) and hands each band to `upload(first_row, rows, pixels)`.
template <class Upload>
void premultiplied_bands(const rgba_image& image, Upload&& upload) {
  constexpr int band = 128;
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < image.height; y += band) {
    const int count = std::min(band, image.height - y);
    const auto* from = image.at(0, y);
    rows.assign(from, from + std::size_t(count) * image.width * 4);
    for (std::size_t i = 0; i < rows.size(); i += 4) {
      const unsigned a = rows[i + 3];
      for (int c = 0; c < 3; ++c) rows[i + c] = std::uint8_t((rows[i + c] * a + 127) / 255);
    }
    upload(y, count, rows.data());
  }
}

#ifndef PELMO_GLES
// Gives texture `name` the mip levels the driver makes from
// `helper`, which holds the same full-size level. On llvmpipe the driver
// makes them by drawing into the texture, and a texture it has drawn into
// made the main thread wait for the rasteriser in every later frame that
// drew it (a catch card's own full-size panel picture: 11 to 25 ms in the
// UI pass, docs/performance.md). Copied as they are into a texture that was
// only ever given pixels, the levels are the same and the waits are gone.
void copy_mipmaps_from(GLuint helper, GLuint name, int width, int height) {
  glBindTexture(GL_TEXTURE_2D, helper);
  glGenerateMipmap(GL_TEXTURE_2D);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> level;
  for (int l = 1; width > 1 || height > 1; ++l) {
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    level.resize(std::size_t(width) * std::size_t(height) * 4);
    glBindTexture(GL_TEXTURE_2D, helper);
    glGetTexImage(GL_TEXTURE_2D, l, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  }
}
#endif

}  // namespace

gl_textures::gl_textures() {
  white_ = {make_texture(1, 1, false), {1, 1}, texture_use::pixel_exact, {}};
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

gl_textures::~gl_textures() {
  for (auto& [id, texture] : textures_) glDeleteTextures(1, &texture.name);
  glDeleteTextures(1, &white_.name);
}

texture_id gl_textures::create(const rgba_image& image, texture_use use) {
  GLint max_side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
  if (image.empty() || image.width > max_side || image.height > max_side) {
    log_error("renderer: cannot make a texture of " + std::to_string(image.width) + "x" +
              std::to_string(image.height) + " pixels (the limit is " + std::to_string(max_side) + ")");
    return {};
  }
  const bool mipmaps = use == texture_use::scaled;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef PELMO_GLES
  // WebGL cannot read a level back: the driver makes the levels in place.
  const GLuint name = make_texture(image.width, image.height, mipmaps);
  premultiplied_bands(image, [&](int y, int count, const std::uint8_t* rows) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, image.width, count, GL_RGBA, GL_UNSIGNED_BYTE, rows);
  });
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
#else
  const GLuint helper = mipmaps ? make_texture(image.width, image.height, true) : 0;
  const GLuint name = make_texture(image.width, image.height, mipmaps);
  premultiplied_bands(image, [&](int y, int count, const std::uint8_t* rows) {
    for (const GLuint texture : {helper, name}) {
      if (!texture) continue;
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, image.width, count, GL_RGBA, GL_UNSIGNED_BYTE, rows);
    }
  });
  if (mipmaps) {
    copy_mipmaps_from(helper, name, image.width, image.height);
    glDeleteTextures(1, &helper);
  }
#endif
  const texture_id id{next_++};
  textures_.emplace(id.value, gl_texture{name, {image.width, image.height}, use, texture_coverage(image)});
  return id;
}

void gl_textures::destroy(texture_id id) {
  auto it = textures_.find(id.value);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.name);
  textures_.erase(it);
}

const gl_texture& gl_textures::find(texture_id id) const {
  auto it = textures_.find(id.value);
  return it == textures_.end() ? white_ : it->second;
}

}  // namespace engine::render
