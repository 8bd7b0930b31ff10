// A headless world of the game for behaviour tests: every engine part and
// game behaviour registered, a real preference store in a fresh temporary
// folder, the fixture scenes (or the game's own, with game_paths()), and a
// fake clock of 1/60 s a frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/host/engine_parts.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/ui_system.h"
#include "engine/testing/test_runtime.h"
#include "game/data/coin_balance.h"
#include "game/registry.h"

namespace game_test {

class game_world {
 public:
  explicit game_world(const std::string& tag, std::string language = "en",
                      engine::asset_paths paths = engine::testing::fixture_paths())
      : rt(std::move(paths)) {
    engine::set_log_echo(false);
    engine::take_log_lines();
    dir_ = std::filesystem::temp_directory_path() /
           ("pelmo-game-" + std::to_string(::getpid()) + "-" + tag);
    std::filesystem::remove_all(dir_);
    store.open(dir_);
    engine::register_engine_components(rt.registry);
    pelmo::register_game_behaviours(rt.registry);
    engine::world& w = rt.start();
    w.platform().language = std::move(language);
    w.set_service(&store);
    parts = std::make_unique<engine::engine_parts>(w, /*headless=*/true);
    pelmo::coin_balance::money = 0;
  }
  ~game_world() {
    rt.w().destroy_all_objects();
    parts.reset();
    rt.stop();
    std::filesystem::remove_all(dir_);
  }
  engine::world& w() { return rt.w(); }
  // Loads a fixture scene and runs its first frame (every start-up done).
  bool load(const std::string& scene) {
    w().load_scene(scene);
    rt.frames(1);
    return w().active_scene() == scene;
  }
  // A finger on the middle of the object (by path, or else by name) as it
  // lies on the screen now,
  // handled at the next frame as the window's taps are: what lies over the
  // object takes it. False when the object is not on the screen.
  bool tap(const std::string& path) {
    engine::ui::ui_system& ui = parts->ui();
    const engine::object* target = w().find_path(path);
    if (!target) target = w().find(path);
    for (const engine::ui::ui_element& e : ui.elements()) {
      if (!target || e.obj != target) continue;
      const glm::vec4 at = e.to_screen * glm::vec4(e.local.centre(), 0.0f, 1.0f);
      const glm::vec2 window{at.x, static_cast<float>(w().platform().screen_height) - at.y};
      ui.pointer_down(window);
      ui.pointer_up(window);
      rt.frames(1);
      return true;
    }
    return false;
  }
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (auto& l : engine::take_log_lines())
      if (l.level == engine::log_level::error) out.push_back(l.text);
    return out;
  }

  engine::testing::test_runtime rt;
  engine::preference_store store;
  std::unique_ptr<engine::engine_parts> parts;

 private:
  std::filesystem::path dir_;
};

}  // namespace game_test
