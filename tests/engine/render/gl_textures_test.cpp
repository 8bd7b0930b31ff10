// The GL textures' mip levels: a scaled picture's are the ones the driver
// makes from its full-size level (they are made on a helper texture and
// copied, see gl_textures.cpp), at every size a level halves down to;
// a picture for the screen has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/gl_textures.h"
#include "gl_fixture.h"

namespace engine::render {
namespace {

using render_test::gl_test;

struct level {
  glm::ivec2 size{0};
  std::vector<std::uint8_t> pixels;
};

level read_level(GLuint name, int l) {
  level out;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, l, GL_TEXTURE_WIDTH, &out.size.x);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, l, GL_TEXTURE_HEIGHT, &out.size.y);
  out.pixels.resize(std::size_t(out.size.x) * std::size_t(out.size.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!out.pixels.empty()) glGetTexImage(GL_TEXTURE_2D, l, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  return out;
}

// Opaque noise (so premultiplying leaves it as it is): a level averaged
// from the wrong texels, shifted or left empty differs from the driver's.
rgba_image opaque_noise(glm::ivec2 size) {
  rgba_image image(size.x, size.y);
  std::uint32_t state = 12345u;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    image.pixels[i] = i % 4 == 3 ? 255 : std::uint8_t(state >> 24);
  }
  return image;
}

// The driver's own levels for `image`, made the plain way.
GLuint reference_with_mipmaps(const rgba_image& image) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  return name;
}

TEST_F(gl_test, scaled_pictures_have_the_drivers_own_mip_levels) {
  gl_textures textures;
  // Even sides, odd sides (a level of 13 is 6 wide), a side of one, a long
  // thin picture whose short side reaches one first.
  for (const glm::ivec2 size : {glm::ivec2(64, 64), glm::ivec2(13, 6), glm::ivec2(1, 9), glm::ivec2(300, 7)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    const rgba_image image = opaque_noise(size);
    const texture_id id = textures.create(image, texture_use::scaled);
    const GLuint reference = reference_with_mipmaps(image);
    int levels = 0;
    for (int l = 0;; ++l) {
      const level want = read_level(reference, l);
      const level got = read_level(textures.find(id).name, l);
      EXPECT_EQ(got.size, want.size) << "level " << l;
      if (want.size.x == 0) break;
      EXPECT_TRUE(got.pixels == want.pixels) << "level " << l << " differs from the driver's";
      ++levels;
    }
    EXPECT_EQ(levels, 1 + int(std::floor(std::log2(float(std::max(size.x, size.y))))));
    glDeleteTextures(1, &reference);
    textures.destroy(id);
  }
}

TEST_F(gl_test, pictures_for_the_screen_have_only_their_full_size_level) {
  gl_textures textures;
  const rgba_image image = opaque_noise({20, 10});
  const texture_id id = textures.create(image, texture_use::pixel_exact);
  EXPECT_EQ(read_level(textures.find(id).name, 0).size, glm::ivec2(20, 10));
  EXPECT_EQ(read_level(textures.find(id).name, 1).size, glm::ivec2(0, 0));
  EXPECT_TRUE(read_level(textures.find(id).name, 0).pixels == image.pixels);
  textures.destroy(id);
}

}  // namespace
}  // namespace engine::render
