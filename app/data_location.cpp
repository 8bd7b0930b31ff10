/*
 * Picks the folders the game reads its assets from and the one it keeps player data in.
 * default_asset_paths starts from the source and build trees, replaces both with the installed
 * folder when installed_data_dir finds one, and lets the environment variables override last.
 * Nothing is cached, so each call looks at the surroundings again.
 */
#include "app/data_location.h"

#include <cstdlib>
#include <system_error>

#include "engine/prefs/data_folder.h"

namespace pelmo_app {

std::optional<std::filesystem::path> installed_data_dir(const std::filesystem::path& program) {
  // The layout `cmake --install` makes: the data folder's place relative to
  // the program's folder.
  const std::filesystem::path data = program.parent_path() / PELMO_DATA_FROM_PROGRAM;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(data / "scenes" / "saisyo.json", ec)) return std::nullopt;
  // Folds the steps by text alone: /usr/bin/../share/pelmo would become /usr/share/pelmo.
  return data.lexically_normal();
}

std::filesystem::path running_program() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

engine::asset_paths default_asset_paths() {
  auto env = [](const char* name, std::filesystem::path fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset and keeps the fallback.
    return v && *v ? std::filesystem::path(v) : fallback;
  };
  std::filesystem::path assets = std::filesystem::path(PELMO_SOURCE_DIR) / "assets";
  std::filesystem::path generated = std::filesystem::path(PELMO_BINARY_DIR) / "generated";
  if (const auto installed = installed_data_dir(running_program())) {
    assets = *installed;
    generated = *installed / "generated";
  }
  assets = env("PELMO_ASSETS_DIR", assets);
  return {assets / "scenes", assets / "templates", env("PELMO_GENERATED_DIR", generated)};
}

std::filesystem::path player_data_dir(const std::optional<std::string>& data_dir_option) {
  return data_dir_option ? std::filesystem::path(*data_dir_option) : engine::default_data_dir();
}

}  // namespace pelmo_app
