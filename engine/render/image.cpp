/*
 * Moves pictures between files, encoded bytes and four-channel 8-bit pixels in memory, and
 * reshapes the pixels. Reading goes from read_image_file through decode_image, and writing from
 * write_png through encode_png, so the byte functions also serve without a file. Readers return
 * nothing on failure and put the reason in an optional string; write_png logs it and returns
 * false.
 */
#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/file_reading.h"
#include "engine/core/log.h"

namespace engine::render {
namespace {

void set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<rgba_image> decode_image(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.empty()) {
    set_error(error, "no bytes");
    return std::nullopt;
  }
  // stb_image takes the length as an int, which a larger size would not fit.
  if (bytes.size() > std::size_t(INT32_MAX)) {
    set_error(error, "too many bytes");
    return std::nullopt;
  }
  const auto size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // Ask for the size first, so that a header claiming a huge picture is
  // refused before any memory is taken for it.
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
    set_error(error, std::string("not a picture: ") + stbi_failure_reason());
    return std::nullopt;
  }
  if (w <= 0 || h <= 0 || w > max_image_side || h > max_image_side) {
    set_error(error, "picture too large: " + std::to_string(w) + "x" + std::to_string(h));
    return std::nullopt;
  }
  // The final 4 asks for four channels whatever the file holds, so channels is not needed
  // afterwards.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (!data) {
    set_error(error, std::string("cannot decode the picture: ") + stbi_failure_reason());
    return std::nullopt;
  }
  rgba_image image(w, h);
  std::memcpy(image.pixels.data(), data, image.pixels.size());
  stbi_image_free(data);
  return image;
}

// A decoding error gets the path put before it, as in "a.png: no bytes"; a reading error is passed
// on as it came.
std::optional<rgba_image> read_image_file(const std::filesystem::path& path, std::string* error) {
  std::string why;
  const auto file = read_whole_file(path, why);
  if (!file) {
    set_error(error, why);
    return std::nullopt;
  }
  const std::vector<std::uint8_t> bytes(file->begin(), file->end());
  auto image = decode_image(bytes, &why);
  if (!image) set_error(error, path.string() + ": " + why);
  return image;
}

// Reads only the picture's header and applies no max_image_side limit, so it can report a size
// that decode_image would refuse.
std::optional<glm::ivec2> read_image_size(const std::filesystem::path& path, std::string* error) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info(path.c_str(), &w, &h, &channels)) {
    std::error_code missing;
    const bool exists = std::filesystem::exists(path, missing);
    set_error(error, path.string() + ": " + (exists ? std::string("not a picture: ") + stbi_failure_reason()
                                                    : std::string("no such file")));
    return std::nullopt;
  }
  return glm::ivec2(w, h);
}

std::vector<std::uint8_t> encode_png(const rgba_image& image) {
  std::vector<std::uint8_t> out;
  if (image.empty()) return out;
  // stb may deliver the PNG in several pieces, so each is added at the end. The vector travels as
  // the context pointer because a plain function pointer cannot capture it.
  auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
  };
  stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.pixels.data(),
                         image.width * 4);
  return out;
}

bool write_png(const std::filesystem::path& path, const rgba_image& image) {
  // Encoded before the file is opened, so an empty picture does not truncate an existing file.
  const auto bytes = encode_png(image);
  if (bytes.empty()) {
    log_error("cannot write " + path.string() + ": the picture is empty");
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes the last buffered bytes, so a failure at that point is still seen by the test
  // below.
  out.close();
  if (!out) {
    log_error("cannot write " + path.string());
    return false;
  }
  return true;
}

// Copies without clipping: the whole rectangle must lie inside the image.
rgba_image crop(const rgba_image& image, int x, int y, int w, int h) {
  rgba_image out(w, h);
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* from = image.at(x, y + row);
    std::copy(from, from + std::size_t(w) * 4, out.at(0, row));
  }
  return out;
}

// Swaps rows in place from both ends inwards. With five rows, 0 and 4 change places, then 1 and 3,
// and row 2 stays.
void flip_rows(rgba_image& image) {
  const std::size_t row = std::size_t(image.width) * 4;
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(image.at(0, top), image.at(0, top) + row, image.at(0, bottom));
}

// Odd sides round up, so a width of 5 gives 3, and the last column averages only the source pixels
// that exist.
rgba_image half_size(const rgba_image& image) {
  if (image.empty()) return {};
  rgba_image half((image.width + 1) / 2, (image.height + 1) / 2);
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x) {
      unsigned colour[3] = {0, 0, 0}, alpha = 0, count = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const int sx = 2 * x + dx, sy = 2 * y + dy;
          if (sx >= image.width || sy >= image.height) continue;
          const std::uint8_t* p = image.at(sx, sy);
          // Weighted by alpha, so clear pixels lend no colour. One opaque red pixel among three
          // clear ones stays at red 255, with alpha (255 + 2) / 4 = 64.
          for (int c = 0; c < 3; ++c) colour[c] += unsigned(p[c]) * p[3];
          alpha += p[3];
          ++count;
        }
      std::uint8_t* out = half.at(x, y);
      // A fully clear block has no weight to divide by and becomes black. The halves added here
      // and below round to nearest; count is at least 1, as the block's first pixel is inside the
      // image.
      for (int c = 0; c < 3; ++c) out[c] = std::uint8_t(alpha ? (colour[c] + alpha / 2) / alpha : 0);
      out[3] = std::uint8_t((alpha + count / 2) / count);
    }
  return half;
}

}  // namespace engine::render
