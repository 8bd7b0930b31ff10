/*
 * Builds and steps a world without a window for tests. The path functions locate the scene and
 * template folders under the source directory, and test_runtime holds the chosen paths until start
 * builds the world from them and the registry. frames and seconds use that world, so start must
 * come first.
 */
#include "engine/testing/test_runtime.h"

#include <cstdlib>

namespace engine::testing {

namespace {
// The environment variable wins over the compiled-in path, and the working directory is the last
// resort.
std::filesystem::path source_dir() {
  if (const char* s = std::getenv("PELMO_SOURCE_DIR")) return s;
#ifdef PELMO_SOURCE_DIR
  return PELMO_SOURCE_DIR;
#else
  return std::filesystem::current_path();
#endif
}
}  // namespace

asset_paths fixture_paths() {
  const auto root = source_dir() / "tests" / "fixtures";
  return {root / "scenes", root / "templates", root / "generated"};
}

asset_paths game_paths() {
  const auto root = source_dir() / "assets";
  // Stays empty when neither the environment nor the build names a folder.
  std::filesystem::path generated;
  if (const char* g = std::getenv("PELMO_GENERATED_DIR")) generated = g;
#ifdef PELMO_BINARY_DIR
  else generated = std::filesystem::path(PELMO_BINARY_DIR) / "generated";
#endif
  return {root / "scenes", root / "templates", generated};
}

test_runtime::test_runtime(asset_paths paths) : paths_(std::move(paths)) {}

world& test_runtime::start() {
  world_ = std::make_unique<world>(registry, paths_);
  world_->platform().headless = true;
  return *world_;
}

void test_runtime::frames(int n) {
  for (int i = 0; i < n; ++i) world_->frame(frame_seconds);
}

void test_runtime::seconds(double game_seconds) {
  // The slack keeps rounding in the summed time from adding a frame.
  const double until = world_->time().game_time + game_seconds - 1e-9;
  for (long i = 0; i < 10'000'000 && world_->time().game_time < until; ++i)
    world_->frame(frame_seconds);
}

}  // namespace engine::testing
