/*
 * Checks that keys and wheel steps work the on-screen buttons under the same covering rules as a
 * pointer. Input is queued and handled when a frame runs, so each check of the journal follows
 * rt.frames(). key_target() instead answers at once, from the objects active at that moment.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "ui_fixture.h"

using ui_test::journal;
using strings = std::vector<std::string>;

namespace {

struct keys : ui_test::ui_fixture {
  void SetUp() override {
    ui_fixture::SetUp();
    load("ui_keys");
  }
  // Both key events are handled in the one frame. The journal is returned as a copy, since the
  // next call clears it.
  strings press_and_let_go(const std::string& key) {
    journal().clear();
    ui->key_down(key);
    ui->key_up(key);
    rt.frames(1);
    return journal();
  }
};

TEST_F(keys, a_key_clicks_the_top_most_button_a_pointer_could_reach) {
  struct key_case {
    const char* what;
    bool panel_open;
    const char* key;
    strings fired;
  };
  const key_case cases[] = {
      {"Escape goes back", false, "Escape", {"a probe"}},
      {"Right pages on, not the button off the screen", false, "Right", {"b probe"}},
      {"Left pages back", false, "Left", {"a probe"}},
      {"a key no button names", false, "F5", {}},
      {"an open panel takes Escape", true, "Escape", {"c probe"}},
      {"and covers what is under it", true, "Right", {}},
      {"including hold controls", true, "Up", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set for every case, so no case depends on the one before.
    at("Canvas/panel").set_active(c.panel_open);
    EXPECT_EQ(press_and_let_go(c.key), c.fired);
  }
  EXPECT_EQ(errors(), "");
}

TEST_F(keys, a_held_key_holds_its_button_until_it_goes_up) {
  journal().clear();
  ui->key_down("Up");
  rt.frames(3);
  ui->key_down("Up");  // the platform's repeat while held
  rt.frames(1);
  // One entry after four frames and two key_down calls: neither holding nor repeating presses the
  // button again.
  EXPECT_EQ(journal(), strings{"a probe"});
  EXPECT_TRUE(get<engine::ui::button>("Canvas/turn").pressed());
  ui->key_up("Up");
  rt.frames(1);
  EXPECT_EQ(journal(), (strings{"a probe", "b probe"}));
  EXPECT_FALSE(get<engine::ui::button>("Canvas/turn").pressed());

  // Covered while held, the control lets go at once and the key's going up
  // later does nothing more.
  journal().clear();
  ui->key_down("Up");
  rt.frames(1);
  at("Canvas/turn").set_active(false);
  rt.frames(1);
  ui->key_up("Up");
  rt.frames(1);
  // The control is released just once; a second "b probe" would mean that the late key_up released
  // it again.
  EXPECT_EQ(journal(), (strings{"a probe", "b probe"}));
}

TEST_F(keys, each_wheel_step_is_one_page) {
  struct wheel_case {
    int steps;
    strings fired;
  };
  // The sign picks the direction and the size the number of clicks: -2 gives two entries within
  // one frame.
  const wheel_case cases[] = {{1, {"a probe"}}, {-2, {"b probe", "b probe"}}, {0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    journal().clear();
    ui->wheel(c.steps);
    rt.frames(1);
    EXPECT_EQ(journal(), c.fired);
  }
}

TEST_F(keys, keys_wait_in_line_with_the_pointer) {
  // A tap that opens nothing, then Escape: both handled in the next frame,
  // in the order they came.
  at("Canvas/panel").set_active(true);
  journal().clear();
  ui->key_down("Escape");
  ui->key_up("Escape");
  ui->pointer_down({270, 480});  // the panel's cover: nothing
  ui->pointer_up({270, 480});
  // Nothing runs inside the calls themselves; all four events wait for the frame.
  EXPECT_EQ(journal(), strings{});
  rt.frames(1);
  EXPECT_EQ(journal(), strings{"c probe"});
  EXPECT_EQ(ui->key_target("Escape"), &get<engine::ui::button>("Canvas/panel/close"));
  at("Canvas/panel").set_active(false);
  // No frame has run since the panel was hidden, yet the target has already changed.
  EXPECT_EQ(ui->key_target("Escape"), &get<engine::ui::button>("Canvas/back"));
}

}  // namespace
