// A sprite atlas: one picture holding many sprites, read from a folder as
// NAME.png and NAME.json. The JSON is an object mapping each sprite's name
// to its rectangle in pixels of the picture, origin at the top-left:
//
//   { "1": {"x": 0, "y": 0, "w": 256, "h": 256}, "hatena": {...}, ... }
//
// The asset tool writes this format (docs/rendering.md). Entries that are
// malformed or reach outside the picture are skipped with a logged error;
// the others load.
//
// Beside the sheet the asset tool also writes the sheet at half its size
// (NAME-half.png) and each sprite's own picture (NAME-sprites/SPRITE.png),
// so that a halved sheet or one sprite at full size is read without
// unpacking the whole sheet (73 MB for a moment for the game's). Without
// them the same pictures are made from the sheet.
//
// Lifetime: once uploaded the atlas owns its texture and drops the picture's
// pixels; it must not outlive the renderer. Move-only; main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace engine::render {

// Where the asset tool puts the halved sheet, the folder of the sprites' own
// pictures and one sprite's picture; sprite_file is nullopt for a name that
// is not a plain file name (letters, digits, '_', '-', '.', and not "." or
// ".."), which has no file of its own.
std::filesystem::path halved_sheet_file(const std::filesystem::path& folder, std::string_view name);
std::filesystem::path sprite_folder(const std::filesystem::path& folder, std::string_view name);
std::optional<std::filesystem::path> sprite_file(const std::filesystem::path& folder, std::string_view name,
                                                 std::string_view sprite);

struct pixel_rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const pixel_rect&) const = default;
};

// What an image needs to draw one sprite.
struct sprite_frame {
  texture_id texture;
  uv_rect uv;
  glm::vec2 size{0.0f};  // pixels
};

class sprite_atlas {
 public:
  // nullopt, with the reason logged, if either file is missing or is not
  // what it should be.
  static std::optional<sprite_atlas> load(const std::filesystem::path& folder, std::string_view name);
  // The same with the picture kept at half its size (half_size): the
  // sprites keep their rectangles and sizes, and their texture has half
  // the texels, which is all a sprite drawn at half its size or less reads.
  // Read from the halved sheet's file when there is one that fits the
  // sheet, else halved from the whole sheet.
  static std::optional<sprite_atlas> load_halved(const std::filesystem::path& folder, std::string_view name);
  bool halved() const { return halved_; }
  // The same from a picture and the JSON text.
  static std::optional<sprite_atlas> from_parts(std::string name, rgba_image picture, std::string_view json);

  sprite_atlas(sprite_atlas&&) = default;
  sprite_atlas& operator=(sprite_atlas&&) = default;

  const std::string& name() const { return name_; }
  glm::ivec2 size() const { return size_; }
  std::size_t sprite_count() const { return rects_.size(); }
  std::optional<pixel_rect> find(std::string_view sprite) const;
  uv_rect uv(const pixel_rect& r) const;

  // The picture until upload, then empty.
  const rgba_image& pixels() const { return pixels_; }
  // Makes the texture (once) and frees the pixels; false, logged, if the
  // renderer refuses the picture.
  bool upload(renderer& target);
  texture_id texture() const { return texture_.get(); }
  // A sprite ready to draw; nullopt for a name the atlas does not hold.
  // Before upload the texture is empty.
  std::optional<sprite_frame> sprite(std::string_view sprite) const;

 private:
  sprite_atlas() = default;
  static std::optional<sprite_atlas> make(std::string name, glm::ivec2 size, rgba_image picture,
                                          std::string_view json);
  static std::optional<sprite_atlas> load_halved_file(const std::filesystem::path& folder, std::string_view name);

  std::string name_;
  glm::ivec2 size_{0};
  bool halved_ = false;
  rgba_image pixels_;
  std::map<std::string, pixel_rect, std::less<>> rects_;
  owned_texture texture_;
};

// The atlases drawn with one renderer, each loaded and uploaded once, on
// first use, and kept for the library's life: every layer that draws
// sprites (the UI, the house ads) shares the one copy of a sheet, which a
// software rasteriser keeps in memory (the game's is 48 MB with mipmaps).
//
// An atlas is loaded halved (a quarter of the memory): in a 540x960 window
// the game's UI is drawn at about half its designed size (sprites at 0.46
// to 0.82 of their size, by area), where a halved sheet, read from its own
// mipmaps, looks as the whole one does. Each layer tells the library how
// large it drew a sprite (drawn); a sprite drawn larger (a banner stretched
// over the field, a larger window, a HiDPI screen) gets a full-size copy of
// its own at the next get, read from the sprite's own file (sprite_file),
// or when that is missing or does not fit, cut from the whole sheet, all
// such sprites of a frame from one reading of it; the whole sheet is never
// kept. Must not outlive its renderer. Main thread only.
class atlas_library {
 public:
  // Drawn above this share of its size (the square root of the share of
  // its area), a sprite needs its full-size pixels.
  static constexpr float halved_up_to = 0.85f;

  explicit atlas_library(renderer& r) : renderer_(r) {}
  atlas_library(const atlas_library&) = delete;
  atlas_library& operator=(const atlas_library&) = delete;

  // The atlas NAME of `folder`, uploaded; nullptr when it cannot load or
  // upload (logged once, the first time).
  const sprite_atlas* get(const std::filesystem::path& folder, std::string_view name);
  // SPRITE of `atlas` was drawn at `scale` times its size (drawable pixels
  // over the sprite's pixels, by area: the square root of the product of
  // the width's and the height's share).
  void drawn(const sprite_atlas& atlas, std::string_view sprite, float scale);
  // SPRITE of `atlas` to draw: its full-size copy once one was cut, else
  // the atlas's own; nullopt for a name the atlas does not hold.
  std::optional<sprite_frame> sprite(const sprite_atlas& atlas, std::string_view sprite) const;
  std::size_t loaded() const { return atlases_.size(); }

 private:
  struct full_size_sprite {
    owned_texture texture;
    glm::vec2 size{0.0f};
  };
  struct entry {
    std::optional<sprite_atlas> atlas;
    std::set<std::string, std::less<>> wanted_full_size;  // drawn larger, not yet cut
    std::set<std::string, std::less<>> tried_full_size;   // cut, or failed: never read again
    std::map<std::string, full_size_sprite, std::less<>> full_size;
  };
  void cut_full_size(const std::filesystem::path& folder, std::string_view name, entry& e);
  entry* entry_of(const sprite_atlas& atlas);

  renderer& renderer_;
  std::map<std::filesystem::path, entry> atlases_;  // by folder / name
};

}  // namespace engine::render
