// What the UI tests share: a behaviour whose operations write into a
// journal (what a scene binds widgets to), and a headless world with the UI
// components, a ui_system and a phone-shaped 540x960 screen.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/register.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"

namespace ui_test {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Its operations note "OP OBJECT", and with a watched slider also the
// slider's value at the time of the call: "a probe 4".
class probe : public engine::behaviour {
  PELMO_COMPONENT(probe)
 public:
  engine::ref<engine::ui::slider> watched;
  engine::ref<engine::ui::text_label> label;

  void describe(engine::fields& f) override {
    f("watched", watched);
    f("label", label);
    for (const char* op : {"a", "b", "c"}) f.op(op, [this, op] { note(op); });
  }

 private:
  void note(const char* op) {
    std::string line = std::string(op) + " " + owner().name();
    if (watched) line += " " + engine::format_number(watched->value());
    journal().push_back(line);
  }
};

struct ui_fixture : ::testing::Test {
  engine::testing::test_runtime rt;
  engine::world* w = nullptr;
  std::unique_ptr<engine::ui::ui_system> ui;

  void SetUp() override {
    engine::set_log_echo(false);
    engine::take_log_lines();
    journal().clear();
    engine::ui::register_ui_components(rt.registry);
    rt.registry.add<probe>();
    w = &rt.start();
    set_screen(540, 960);
    ui = std::make_unique<engine::ui::ui_system>(*w);
  }
  void set_screen(int width, int height) {
    w->platform().screen_width = width;
    w->platform().screen_height = height;
    w->platform().safe_area = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  }
  void load(const char* scene) { ASSERT_TRUE(w->load_scene_now(scene)) << errors(); }
  engine::object& at(const char* path) {
    engine::object* o = w->find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& get(const char* path) {
    T* c = at(path).get<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  // A tap in window pixels (y from the top), handled in the next frame.
  void tap(float x, float y) {
    ui->pointer_down({x, y});
    ui->pointer_up({x, y});
    rt.frames(1);
  }
  std::string errors() {
    std::string out;
    for (const auto& l : engine::take_log_lines())
      if (l.level == engine::log_level::error) out += l.text + "\n";
    return out;
  }
};

}  // namespace ui_test
