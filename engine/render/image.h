// Pictures in memory: 8-bit RGBA, straight (not premultiplied) alpha, rows
// from the top, 4 bytes a pixel with no padding. PNG decoding (for pictures
// downloaded at run time and atlas files) and encoding (screenshots).
// Pure functions, safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>

namespace engine::render {

struct rgba_image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  rgba_image() = default;
  rgba_image(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h) * 4, 0) {}

  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* at(int x, int y) { return pixels.data() + (std::size_t(y) * width + x) * 4; }
  const std::uint8_t* at(int x, int y) const {
    return pixels.data() + (std::size_t(y) * width + x) * 4;
  }
  // The pixel as 0..255 values.
  glm::u8vec4 pixel(int x, int y) const {
    const auto* p = at(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
};

// Pictures wider or taller than this are refused: a downloaded file must not
// be able to ask for gigabytes.
inline constexpr int max_image_side = 8192;

// Decodes PNG (or any format stb_image reads) bytes. nullopt, with the
// reason in `error` when given, for bytes that are not a picture or one
// larger than max_image_side.
std::optional<rgba_image> decode_image(std::span<const std::uint8_t> bytes,
                                       std::string* error = nullptr);
std::optional<rgba_image> read_image_file(const std::filesystem::path& path,
                                          std::string* error = nullptr);
// The picture's width and height from its header, without decoding it.
std::optional<glm::ivec2> read_image_size(const std::filesystem::path& path, std::string* error = nullptr);

std::vector<std::uint8_t> encode_png(const rgba_image& image);
// False, with the reason logged, if the file cannot be written.
bool write_png(const std::filesystem::path& path, const rgba_image& image);

// The rectangle of the picture at (x, y), w by h pixels, which must lie
// inside it.
rgba_image crop(const rgba_image& image, int x, int y, int w, int h);

// Reverses the order of the rows (GL reads pictures from the bottom).
void flip_rows(rgba_image& image);

// The picture at half its width and height (rounded up), each pixel the
// mean of the two by two it covers weighted by their alpha, as a mipmap of
// premultiplied colours is made: what is transparent lends no colour.
rgba_image half_size(const rgba_image& image);

}  // namespace engine::render
