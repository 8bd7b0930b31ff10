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

}  // namespace

gl_textures::gl_textures() {
  white_ = {make_texture(1, 1, false), {1, 1}, texture_use::pixel_exact};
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
  const GLuint name = make_texture(image.width, image.height, mipmaps);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Premultiply a band of rows at a time rather than copying a whole atlas.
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
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, image.width, count, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  }
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  const texture_id id{next_++};
  textures_.emplace(id.value, gl_texture{name, {image.width, image.height}, use});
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
