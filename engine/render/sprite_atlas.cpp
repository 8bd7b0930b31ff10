#include "engine/render/sprite_atlas.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/file_reading.h"
#include "engine/core/log.h"

namespace engine::render {
namespace {

std::optional<int> whole_number(const nlohmann::json& entry, const char* field) {
  auto it = entry.find(field);
  if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
  const auto value = it->get<std::int64_t>();
  if (value < 0 || value > max_image_side) return std::nullopt;
  return int(value);
}

std::optional<pixel_rect> rect_of(const nlohmann::json& entry, glm::ivec2 picture) {
  if (!entry.is_object()) return std::nullopt;
  const auto x = whole_number(entry, "x"), y = whole_number(entry, "y");
  const auto w = whole_number(entry, "w"), h = whole_number(entry, "h");
  if (!x || !y || !w || !h || *w == 0 || *h == 0) return std::nullopt;
  if (*x + *w > picture.x || *y + *h > picture.y) return std::nullopt;
  return pixel_rect{*x, *y, *w, *h};
}

}  // namespace

std::optional<sprite_atlas> sprite_atlas::from_parts(std::string name, rgba_image picture, std::string_view json) {
  const auto doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log_error("atlas " + name + ": the sprite list is not a JSON object");
    return std::nullopt;
  }
  if (picture.empty()) {
    log_error("atlas " + name + ": the picture is empty");
    return std::nullopt;
  }
  sprite_atlas atlas;
  atlas.name_ = std::move(name);
  atlas.size_ = {picture.width, picture.height};
  for (const auto& [sprite, entry] : doc.items()) {
    if (auto r = rect_of(entry, atlas.size_))
      atlas.rects_.emplace(sprite, *r);
    else
      log_error("atlas " + atlas.name_ + ": sprite \"" + sprite +
                "\" needs whole x, y, w, h with w and h above 0, inside the picture; skipped");
  }
  atlas.pixels_ = std::move(picture);
  return atlas;
}

std::optional<sprite_atlas> sprite_atlas::load_halved(const std::filesystem::path& folder, std::string_view name) {
  auto atlas = load(folder, name);
  if (atlas && !atlas->pixels_.empty()) {
    atlas->pixels_ = half_size(atlas->pixels_);
    atlas->halved_ = true;
  }
  return atlas;
}

std::optional<sprite_atlas> sprite_atlas::load(const std::filesystem::path& folder, std::string_view name) {
  const auto base = folder / std::string(name);
  std::string why;
  auto picture = read_image_file(base.string() + ".png", &why);
  if (!picture) {
    log_error("atlas " + std::string(name) + ": " + why);
    return std::nullopt;
  }
  auto text = read_whole_file(base.string() + ".json", why);
  if (!text) {
    log_error("atlas " + std::string(name) + ": " + why);
    return std::nullopt;
  }
  return from_parts(std::string(name), std::move(*picture), std::move(*text));
}

std::optional<pixel_rect> sprite_atlas::find(std::string_view sprite) const {
  auto it = rects_.find(sprite);
  if (it == rects_.end()) return std::nullopt;
  return it->second;
}

uv_rect sprite_atlas::uv(const pixel_rect& r) const {
  const glm::vec2 size(size_);
  return {glm::vec2(r.x, r.y) / size, glm::vec2(r.x + r.w, r.y + r.h) / size};
}

bool sprite_atlas::upload(renderer& target) {
  if (texture_) return true;
  const texture_id id = target.create_texture(pixels_, texture_use::scaled);
  if (!id) {
    log_error("atlas " + name_ + ": the renderer cannot hold its picture");
    return false;
  }
  texture_ = owned_texture(target, id);
  pixels_ = {};
  return true;
}

std::optional<sprite_frame> sprite_atlas::sprite(std::string_view sprite) const {
  const auto r = find(sprite);
  if (!r) return std::nullopt;
  return sprite_frame{texture_.get(), uv(*r), glm::vec2(r->w, r->h)};
}

const sprite_atlas* atlas_library::get(const std::filesystem::path& folder, std::string_view name) {
  const std::filesystem::path key = folder / std::string(name);
  auto it = atlases_.find(key);
  if (it == atlases_.end()) {
    auto loaded = sprite_atlas::load_halved(folder, name);
    if (loaded && !loaded->upload(renderer_)) loaded.reset();
    it = atlases_.emplace(key, entry{std::move(loaded), {}, {}, {}}).first;
  } else if (!it->second.wanted_full_size.empty()) {
    cut_full_size(folder, name, it->second);
  }
  return it->second.atlas ? &*it->second.atlas : nullptr;
}

void atlas_library::cut_full_size(const std::filesystem::path& folder, std::string_view name, entry& e) {
  const auto whole = sprite_atlas::load(folder, name);
  for (const std::string& sprite : e.wanted_full_size) {
    const auto r = whole ? whole->find(sprite) : std::nullopt;
    if (!r) continue;  // the sheet changed or did not load (logged): the halved one stays
    rgba_image cut(r->w, r->h);
    for (int y = 0; y < r->h; ++y) {
      const std::uint8_t* row = whole->pixels().at(r->x, r->y + y);
      std::copy(row, row + std::size_t(r->w) * 4, cut.at(0, y));
    }
    if (const texture_id id = renderer_.create_texture(cut, texture_use::scaled))
      e.full_size.emplace(sprite, full_size_sprite{owned_texture(renderer_, id), glm::vec2(r->w, r->h)});
  }
  e.tried_full_size.merge(e.wanted_full_size);
  e.wanted_full_size.clear();
}

atlas_library::entry* atlas_library::entry_of(const sprite_atlas& atlas) {
  for (auto& [key, e] : atlases_)
    if (e.atlas && &*e.atlas == &atlas) return &e;
  return nullptr;
}

void atlas_library::drawn(const sprite_atlas& atlas, std::string_view sprite, float scale) {
  if (!atlas.halved() || scale <= halved_up_to) return;
  entry* e = entry_of(atlas);
  if (!e || e->tried_full_size.count(sprite) || e->wanted_full_size.count(sprite)) return;
  e->wanted_full_size.emplace(sprite);
}

std::optional<sprite_frame> atlas_library::sprite(const sprite_atlas& atlas, std::string_view sprite) const {
  for (const auto& [key, e] : atlases_) {
    if (!e.atlas || &*e.atlas != &atlas) continue;
    if (auto it = e.full_size.find(sprite); it != e.full_size.end())
      return sprite_frame{it->second.texture.get(), uv_rect{}, it->second.size};
  }
  return atlas.sprite(sprite);
}

}  // namespace engine::render
