#include "tools/atlas_writer.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/log.h"
#include "tools/atlas_packer.h"
#include "tools/image_file.h"

namespace assets {

bool write_atlas(const std::filesystem::path& dir, const std::string& name,
                 const std::vector<named_picture>& sprites) {
  std::vector<pack_request> sizes;
  std::set<std::string> seen;
  for (const auto& s : sprites) {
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
  nlohmann::ordered_json index = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const auto& r = sheet->rects[i];
    page.draw_scaled(sprites[i].picture, static_cast<float>(r.x), static_cast<float>(r.y),
                     static_cast<float>(r.w), static_cast<float>(r.h));
    index[r.name] = {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
  }
  if (!write_png(dir / (name + ".png"), page)) return false;
  std::ofstream json(dir / (name + ".json"), std::ios::trunc);
  json << index.dump(1) << '\n';
  if (!json.good()) {
    engine::log_error("asset tool: cannot write " + (dir / (name + ".json")).string());
    return false;
  }
  return true;
}

}  // namespace assets
