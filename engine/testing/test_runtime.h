// A headless world for tests: a registry the test fills, a world over the
// test's fixture folders, and a fake clock that advances exactly 1/60 s of
// real time per frame.
#pragma once

#include <filesystem>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine::testing {

inline constexpr double frame_seconds = 1.0 / 60.0;

// The repository's fixture folders (tests/fixtures/scenes, .../templates).
asset_paths fixture_paths();
// The game's own asset folders (assets/scenes, assets/templates, generated).
asset_paths game_paths();

class test_runtime {
 public:
  explicit test_runtime(asset_paths paths = fixture_paths());
  component_registry registry;
  world& w() { return *world_; }
  // Builds the world; call after filling the registry.
  world& start();
  // Frees the world (before the engine parts it ran with).
  void stop() { world_.reset(); }
  void frames(int n);
  // Runs frames until at least `game_seconds` more game time has passed
  // (at most 10 million frames, for a time scale of 0).
  void seconds(double game_seconds);

 private:
  asset_paths paths_;
  std::unique_ptr<world> world_;
};

}  // namespace engine::testing
