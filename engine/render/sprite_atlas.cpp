/*
 * Reads sprite sheets into atlases, turns them into textures and hands out frames to draw.
 * Rectangles and sizes stay in whole-sheet pixels even when the stored picture is halved, which is
 * what lets halved and full-size sheets share one lookup. The library works as a loop over frames:
 * get loads an atlas, drawn notes sprites shown too large, and a later get makes their full-size
 * copies, which sprite then prefers.
 */
#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/file_reading.h"
#include "engine/core/log.h"

namespace engine::render {
namespace {

// The range is checked on 64 bits before narrowing, so a huge number is refused instead of
// wrapping into a plausible int. A value written as 1.0 is refused too, since JSON reads it as a
// float.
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
  // Touching the edge is fine: x 256 with w 256 fits a picture 512 wide, x 257 does not.
  if (*x + *w > picture.x || *y + *h > picture.y) return std::nullopt;
  return pixel_rect{*x, *y, *w, *h};
}

// Sprite names come from the JSON and end up in a path. With no slash or backslash accepted, a
// name cannot lead out of the sprite folder.
bool plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

// The sprite's own picture, when its file is there and as large as its
// rectangle; else nullopt with the reason.
std::optional<rgba_image> read_sprite_file(const std::filesystem::path& folder, std::string_view name,
                                           std::string_view sprite, const pixel_rect& r, std::string& why) {
  const auto file = sprite_file(folder, name, sprite);
  if (!file) {
    why = "its name is not a file name";
    return std::nullopt;
  }
  auto picture = read_image_file(*file, &why);
  // A failed read skips this check and is returned below as nullopt.
  if (picture && (picture->width != r.w || picture->height != r.h)) {
    why = file->string() + " is " + std::to_string(picture->width) + "x" + std::to_string(picture->height) +
          ", the sprite " + std::to_string(r.w) + "x" + std::to_string(r.h);
    return std::nullopt;
  }
  return picture;
}

}  // namespace

std::filesystem::path sprite_folder(const std::filesystem::path& folder, std::string_view name) {
  return folder / (std::string(name) + "-sprites");
}

std::filesystem::path halved_sheet_file(const std::filesystem::path& folder, std::string_view name) {
  return folder / (std::string(name) + "-half.png");
}

std::optional<std::filesystem::path> sprite_file(const std::filesystem::path& folder, std::string_view name,
                                                 std::string_view sprite) {
  if (!plain_file_name(sprite)) return std::nullopt;
  return sprite_folder(folder, name) / (std::string(sprite) + ".png");
}

std::optional<sprite_atlas> sprite_atlas::from_parts(std::string name, rgba_image picture, std::string_view json) {
  const glm::ivec2 size{picture.width, picture.height};
  return make(std::move(name), size, std::move(picture), json);
}

// The size is passed apart from the picture because a halved picture is smaller than the sheet its
// rectangles are measured in. A bad entry costs only that sprite, while a bad document or an empty
// picture fails the whole atlas.
std::optional<sprite_atlas> sprite_atlas::make(std::string name, glm::ivec2 size, rgba_image picture,
                                               std::string_view json) {
  // The false turns exceptions off; broken JSON comes back as a discarded value instead.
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
  atlas.size_ = size;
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

std::optional<sprite_atlas> sprite_atlas::load_halved_file(const std::filesystem::path& folder,
                                                           std::string_view name) {
  const auto half_file = halved_sheet_file(folder, name);
  // With an error_code the check does not throw. Having no halved file is a normal case, so it
  // returns without a log line.
  std::error_code missing;
  if (!std::filesystem::is_regular_file(half_file, missing)) return std::nullopt;
  const auto base = folder / std::string(name);
  std::string why;
  const auto size = read_image_size(base.string() + ".png", &why);
  auto picture = size ? read_image_file(half_file, &why) : std::nullopt;
  // Odd sides round up: a sheet 257 wide needs a halved file 129 wide.
  if (picture && (picture->width != (size->x + 1) / 2 || picture->height != (size->y + 1) / 2)) {
    why = half_file.string() + " is not half the sheet's size";
    picture.reset();
  }
  // Each step runs only if the one before it succeeded, so the message below carries the reason of
  // the step that failed.
  const auto text = picture ? read_whole_file(base.string() + ".json", why) : std::nullopt;
  if (text) {
    // Takes the whole sheet's size, not the halved picture's, to keep rectangles and uv right. If
    // make refuses the list it has logged why, and nullopt goes back to load_halved, which tries
    // the whole sheet.
    auto atlas = make(std::string(name), *size, std::move(*picture), *text);
    if (atlas) atlas->halved_ = true;
    return atlas;
  }
  log_error("atlas " + std::string(name) + ": " + why + "; halving the whole sheet instead");
  return std::nullopt;
}

std::optional<sprite_atlas> sprite_atlas::load_halved(const std::filesystem::path& folder, std::string_view name) {
  if (auto atlas = load_halved_file(folder, name)) return atlas;
  auto atlas = load(folder, name);
  if (atlas && !atlas->pixels_.empty()) {
    // Only the pixels shrink; size_ and rects_ stay as loaded.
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

// Dividing by size_ gives fractions that hold for either picture: x 256 with w 256 on a sheet 1024
// wide gives 0.25 to 0.5, whether the texture is 1024 or 512 wide.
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
  // The pixels go only once the texture exists, so after a refusal they are still there for
  // another call.
  texture_ = owned_texture(target, id);
  pixels_ = {};
  return true;
}

std::optional<sprite_frame> sprite_atlas::sprite(std::string_view sprite) const {
  const auto r = find(sprite);
  if (!r) return std::nullopt;
  return sprite_frame{texture_.get(), uv(*r), glm::vec2(r->w, r->h)};
}

// A failed load is stored as an entry without an atlas, so later calls return nullptr without
// reading the files again. Returned pointers stay valid as more atlases are added, because a
// std::map does not move its elements; entry_of and sprite rely on that when they compare
// addresses.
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
  const auto keep = [&](const std::string& sprite, const rgba_image& picture) {
    // If the renderer refuses the texture nothing is stored, and sprite goes on giving the halved
    // one.
    if (const texture_id id = renderer_.create_texture(picture, texture_use::scaled))
      e.full_size.emplace(sprite, full_size_sprite{owned_texture(renderer_, id),
                                                   glm::vec2(picture.width, picture.height)});
  };
  // A folder without the sprites' files (written by hand, or by an older
  // tool) is cut from the sheet quietly; a file missing from the tool's
  // folder, or one that does not fit, is said.
  std::error_code missing;
  const bool own_files = std::filesystem::is_directory(sprite_folder(folder, name), missing);
  std::vector<std::string> from_sheet;
  for (const std::string& sprite : e.wanted_full_size) {
    const auto r = e.atlas ? e.atlas->find(sprite) : std::nullopt;
    if (!r) continue;
    std::string why;
    if (!own_files) {
      from_sheet.push_back(sprite);
    } else if (const auto own = read_sprite_file(folder, name, sprite, *r, why)) {
      keep(sprite, *own);
    } else {
      log_error("atlas " + std::string(name) + ": sprite \"" + sprite + "\" has no picture of its own (" + why +
                "); cutting it from the whole sheet");
      from_sheet.push_back(sprite);
    }
  }
  if (!from_sheet.empty()) {
    // Loaded once for all the sprites that need it, and freed at the end of this block.
    const auto whole = sprite_atlas::load(folder, name);
    for (const std::string& sprite : from_sheet) {
      const auto r = whole ? whole->find(sprite) : std::nullopt;
      // Without a rectangle the sheet changed or did not load (logged): the halved one stays.
      if (r) keep(sprite, crop(whole->pixels(), r->x, r->y, r->w, r->h));
    }
  }
  // Failed names move over as well, which stops drawn from asking for them every frame. merge
  // leaves behind names already present in the target, hence the clear.
  e.tried_full_size.merge(e.wanted_full_size);
  e.wanted_full_size.clear();
}

// Matches by address, so only an atlas obtained from get is found, not an equal one loaded
// elsewhere.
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
    // A full-size texture holds this one sprite, so it takes the default uv_rect instead of the
    // sheet's fractions.
    if (auto it = e.full_size.find(sprite); it != e.full_size.end())
      return sprite_frame{it->second.texture.get(), uv_rect{}, it->second.size};
  }
  return atlas.sprite(sprite);
}

}  // namespace engine::render
