// Behaviours for the core tests: they write what happens to them into one
// shared journal so that tests can check the order of hooks.
#pragma once

#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/world.h"

namespace core_test {

// A local static in an inline function is one vector for the whole program, so every test file
// that includes this sees the same lines; tests clear it themselves.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class recorder : public engine::behaviour {
  PELMO_COMPONENT(recorder)
 public:
  // The field tests check several of these defaults as text, such as "x" for the label and six
  // zeros for the 2 by 3 grid.
  int count = 0;
  float speed = 1.5f;
  bool flag = false;
  std::string label = "x";
  std::vector<int> table = std::vector<int>(3, -1);
  std::vector<std::vector<int>> grid = std::vector<std::vector<int>>(2, std::vector<int>(3, 0));
  std::vector<std::string> words;
  glm::vec3 where{0.0f};
  engine::screen_rect _area;  // named like the game's "_lastSafeArea"
  engine::object_ref target;
  engine::ref<recorder> peer;
  std::vector<engine::ref<recorder>> peers;
  int fixed_steps = 0;
  int updates = 0;
  static int shared_total;

  // The strings are the names that lookups search for, so they have to stay in step with the
  // tests.
  void describe(engine::fields& f) override {
    f("count", count);
    f("speed", speed);
    f("flag", flag);
    f("label", label);
    f("table", table);
    f("grid", grid);
    f("words", words);
    f("where", where);
    f("_area", _area);
    f("target", target);
    f("peer", peer);
    f("peers", peers);
    f.op("bump", [this] { ++count; });
  }
  static void describe_statics(engine::fields& f) { f("shared_total", shared_total); }

  void awake() override { journal().push_back("awake " + owner().name()); }
  void start() override { journal().push_back("start " + owner().name()); }
  // Updates and fixed steps are only counted, so the journal does not grow with each frame.
  void update() override { ++updates; }
  void fixed_update() override { ++fixed_steps; }
  void on_destroy() override { journal().push_back("destroy " + owner().name()); }
  void application_pause(bool p) override {
    journal().push_back(std::string(p ? "pause " : "resume ") + owner().name());
  }
};

inline void register_test_types(engine::component_registry& r) { r.add<recorder>(); }

}  // namespace core_test
