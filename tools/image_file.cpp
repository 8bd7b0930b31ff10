#include "tools/image_file.h"

#include <stb_image_write.h>

#include "engine/core/log.h"

namespace assets {

bool write_png(const std::filesystem::path& path, const canvas& picture) {
  auto bytes = picture.to_rgba8();
  // The atlas is large; the slowest zlib level keeps it well inside budget.
  stbi_write_png_compression_level = 9;
  if (!stbi_write_png(path.c_str(), picture.width(), picture.height(), 4, bytes.data(),
                      picture.width() * 4)) {
    engine::log_error("asset tool: cannot write " + path.string());
    return false;
  }
  return true;
}

}  // namespace assets
