/*
 * Fills one output folder in a single pass that stops at the first failure. The font is opened
 * first, because the atlas and the promotion picture draw with that one painter. Sprites from
 * several sources are gathered into one list for the atlas writer, while sounds, models and icons
 * each go to a subfolder made just before its files. A run that fails midway leaves the files
 * already written in place.
 */
#include "tools/asset_tool.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "tools/atlas_writer.h"
#include "tools/image_file.h"
#include "tools/prize_models.h"
#include "tools/prize_pictures.h"
#include "tools/icon_picture.h"
#include "tools/promotion_picture.h"
#include "tools/music.h"
#include "tools/sounds.h"
#include "tools/stage_pictures.h"
#include "tools/ui_sprites.h"
#include "tools/wav_file.h"

namespace assets {

namespace {

std::vector<named_picture> draw_atlas_sprites(text_painter& text) {
  std::vector<named_picture> sprites;
  for (const auto& look : prize_looks()) {
    // The number, as text, becomes the sprite's key in the atlas index, so two prizes with the
    // same number make write_atlas fail.
    sprites.push_back({std::to_string(look.number), draw_prize(look)});
  }
  sprites.push_back({"hatena", draw_hatena(text)});
  for (int stage = 1; stage <= stage_count; ++stage) {
    sprites.push_back({"stage" + std::to_string(stage), draw_stage(stage, text)});
  }
  for (auto& s : draw_localised_sprites(text)) sprites.push_back(std::move(s));
  for (auto& s : draw_plain_ui_sprites()) sprites.push_back(std::move(s));
  return sprites;
}

bool make_folder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // create_directories also returns false for a folder that already exists, so the error code
  // decides here, not the return value.
  if (ec) engine::log_error("asset tool: cannot create " + dir.string() + ": " + ec.message());
  return !ec;
}

bool write_icons(const std::filesystem::path& dir) {
  if (!make_folder(dir)) return false;
  for (const int size : icon_sizes)
    if (!write_png(dir / ("pelmo-" + std::to_string(size) + ".png"), draw_icon(size))) return false;
  return true;
}

bool write_sounds(const std::filesystem::path& dir) {
  if (!make_folder(dir)) return false;
  for (const auto& s : synthesise_sounds()) {
    if (!write_wav(dir / (s.name + ".wav"), s.data)) return false;
  }
  for (const auto& m : synthesise_music()) {
    if (!write_wav(dir / (m.name + ".wav"), m.data)) return false;
  }
  return true;
}

bool write_models(const std::filesystem::path& dir) {
  if (!make_folder(dir)) return false;
  std::vector<named_model> models = build_prize_models();
  for (auto& m : build_machine_models()) models.push_back(std::move(m));
  for (const auto& m : models) {
    const auto bytes = engine::render::encode_model(m.model);
    const auto file = dir / (m.name + ".model");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing before the test brings out errors that the stream would otherwise meet only in its
    // destructor, where they are lost. A file that failed to open ends up here too.
    if (!out.flush()) {
      engine::log_error("asset tool: cannot write " + file.string());
      return false;
    }
  }
  return true;
}

}  // namespace

bool generate_assets(const std::filesystem::path& out_dir, const std::string& font_path) {
  auto text = text_painter::open(font_path);
  if (!text) return false;
  const auto promotion_dir = out_dir / "server" / "app";
  // The order matters: each folder must exist before a picture is written into it, and && skips
  // all later steps once one fails.
  return make_folder(out_dir) && write_atlas(out_dir, "atlas", draw_atlas_sprites(*text)) &&
         write_sounds(out_dir / "sounds") && write_models(out_dir / "models") && make_folder(promotion_dir) &&
         write_png(promotion_dir / "pelmo.png", draw_promotion(*text)) && write_icons(out_dir / "icons");
}

}  // namespace assets
