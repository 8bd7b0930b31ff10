/*
 * Turns a canvas into 8-bit RGBA and stores it as PNG: write_png converts with rgba_of, then hands
 * over to write_rgba_png, which logs a failure and returns false.
 */
#include "tools/image_file.h"

#include <stb_image_write.h>

#include "engine/core/log.h"

namespace assets {

bool write_rgba_png(const std::filesystem::path& path, const engine::render::rgba_image& picture) {
  // The atlas is large; the slowest zlib level keeps it well inside budget.
  stbi_write_png_compression_level = 9;
  // The last argument is the row stride in bytes, four per pixel, so rows must be packed without
  // padding.
  if (!stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.pixels.data(), picture.width * 4)) {
    engine::log_error("asset tool: cannot write " + path.string());
    return false;
  }
  return true;
}

engine::render::rgba_image rgba_of(const canvas& picture) {
  engine::render::rgba_image image;
  image.width = picture.width();
  image.height = picture.height();
  image.pixels = picture.to_rgba8();
  return image;
}

bool write_png(const std::filesystem::path& path, const canvas& picture) { return write_rgba_png(path, rgba_of(picture)); }

}  // namespace assets
