/*
 * Turns a list of named pictures into a sheet, a half-size sheet, one file per sprite and a JSON
 * index. The packer decides the positions, one canvas collects the pictures, and that canvas is
 * converted to 8-bit pixels once. Sheet, halved sheet and sprite files all derive from those same
 * pixels, and the index is written after them.
 */
#include "tools/atlas_writer.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/sprite_atlas.h"
#include "tools/atlas_packer.h"
#include "tools/image_file.h"

namespace assets {
namespace {

// Each sprite's own picture, cut from the finished sheet so that it holds
// exactly the sheet's pixels; the folder is made anew, so no sprite that is
// no longer drawn is left in it.
bool write_sprite_files(const std::filesystem::path& dir, const std::string& name,
                        const engine::render::rgba_image& sheet, const std::vector<packed_rect>& rects) {
  std::error_code failed;
  const auto folder = engine::render::sprite_folder(dir, name);
  // Removing a folder that does not exist is no error, so a first run passes here. The folder is
  // recreated only if the removal succeeded.
  std::filesystem::remove_all(folder, failed);
  if (!failed) std::filesystem::create_directories(folder, failed);
  if (failed) {
    engine::log_error("asset tool: cannot make " + folder.string() + ": " + failed.message());
    return false;
  }
  for (const auto& r : rects) {
    const auto file = engine::render::sprite_file(dir, name, r.name);
    if (!file) {
      engine::log_error("asset tool: sprite \"" + r.name + "\" needs a name that is a plain file name");
      return false;
    }
    if (!write_rgba_png(*file, engine::render::crop(sheet, r.x, r.y, r.w, r.h))) return false;
  }
  return true;
}

}  // namespace

bool write_atlas(const std::filesystem::path& dir, const std::string& name,
                 const std::vector<named_picture>& sprites) {
  std::vector<pack_request> sizes;
  std::set<std::string> seen;
  for (const auto& s : sprites) {
    // Names are keys in the JSON index, where a second entry of the same name would replace the
    // first.
    if (!seen.insert(s.name).second) {
      engine::log_error("asset tool: sprite " + s.name + " is drawn twice");
      return false;
    }
    sizes.push_back({s.name, s.picture.width(), s.picture.height()});
  }
  // Two clear pixels between pictures keep filtered edges from bleeding.
  auto sheet = pack_shelves(sizes, atlas_max_side, 2);
  if (!sheet) {
    engine::log_error("asset tool: sprites do not fit a " + std::to_string(atlas_max_side) +
                      " pixel atlas");
    return false;
  }
  canvas page(sheet->width, sheet->height);
  // The ordered variant keeps insertion order, so the index lists sprites in the order they were
  // drawn instead of alphabetically.
  nlohmann::ordered_json index = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    // Rects come back in input order, so index i means the same sprite in both lists.
    const auto& r = sheet->rects[i];
    // The target size equals the picture's own size and the position is whole, so each source
    // pixel lands on exactly one sheet pixel and nothing is blurred.
    page.draw_scaled(sprites[i].picture, static_cast<float>(r.x), static_cast<float>(r.y),
                     static_cast<float>(r.w), static_cast<float>(r.h));
    index[r.name] = {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
  }
  const engine::render::rgba_image sheet_pixels = rgba_of(page);
  if (!write_rgba_png(dir / (name + ".png"), sheet_pixels) ||
      !write_rgba_png(engine::render::halved_sheet_file(dir, name), engine::render::half_size(sheet_pixels)) ||
      !write_sprite_files(dir, name, sheet_pixels, sheet->rects))
    return false;
  std::ofstream json(dir / (name + ".json"), std::ios::trunc);
  json << index.dump(1) << '\n';
  if (!json.good()) {
    engine::log_error("asset tool: cannot write " + (dir / (name + ".json")).string());
    return false;
  }
  return true;
}

}  // namespace assets
