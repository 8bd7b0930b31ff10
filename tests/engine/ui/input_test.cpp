/*
 * Checks which widget a pointer reaches and what it then fires. Pointer calls are queued and take
 * effect when a frame runs, while click, press and release by name act within the call and throw
 * ui_error when they cannot. The scenes bind widgets to probe operations that write to the shared
 * journal, so the order of its entries is the order in which events fired. It is cleared before
 * each case to keep cases apart.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "ui_fixture.h"

using engine::ui::button;
using ui_test::journal;
using strings = std::vector<std::string>;

namespace {

struct input : ui_test::ui_fixture {};

// Window pixels of a reference point (bottom-left origin) on the 540x960
// screen: half size, y from the top.
glm::vec2 window_at(float rx, float ry) { return {rx / 2, 960 - ry / 2}; }

TEST_F(input, a_tap_reaches_the_top_most_active_widget) {
  load("ui_buttons");
  struct tap_case {
    const char* where;
    glm::vec2 ref;
    strings fired;
  };
  // An empty list means that the tap was swallowed or hit nothing. An image, or a button that is
  // not interactable, still blocks the button beneath it, so a tap never falls through to the next
  // widget.
  const tap_case cases[] = {
      {"the label on high goes to high", {540, 960}, {"c probe"}},
      {"high, drawn after low", {460, 900}, {"c probe"}},
      {"low where nothing covers it", {700, 1100}, {"a probe"}},
      {"low's child, over its parent", {360, 780}, {"b probe"}},
      {"a button under an image", {540, 1660}, {}},
      {"a button under one not interactable", {540, 260}, {}},
      {"nothing but the hidden button", {100, 100}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    journal().clear();
    // For example, reference point (460, 900) becomes window point (230, 510): 460 / 2 and 960 -
    // 900 / 2.
    const glm::vec2 p = window_at(c.ref.x, c.ref.y);
    tap(p.x, p.y);
    EXPECT_EQ(journal(), c.fired);
  }
  // Shown, the full-screen button is on top of everything; hidden high lets
  // low through.
  at("Canvas/hidden").set_active(true);
  journal().clear();
  // This is reference point (540, 960), where the table above got "c probe" from high. Any other
  // entry therefore shows that a different button took the tap.
  tap(270, 480);
  EXPECT_EQ(journal(), strings{"a probe"});
  at("Canvas/hidden").set_active(false);
  at("Canvas/high").set_active(false);
  journal().clear();
  tap(270, 480);
  EXPECT_EQ(journal(), strings{"a probe"});
  EXPECT_EQ(errors(), "");
}

TEST_F(input, a_click_runs_the_scene_bindings_then_the_code_handlers) {
  load("ui_events");
  auto& ok = get<button>("Canvas/ok");
  ok.add_click_handler([] { journal().push_back("first handler"); });
  ok.add_click_handler([]() { throw std::runtime_error("broken"); });
  ok.add_click_handler([] { journal().push_back("last handler"); });
  tap(270, 280);
  // A binding without an object goes to the first live probe; "other"
  // notes the slider it watches, clamped to 10 when the scene was built.
  EXPECT_EQ(journal(),
            (strings{"a probe", "b probe", "c other 10", "first handler", "last handler"}));
  // errors() empties the log, so its text is kept for both the check and the failure message.
  const std::string log = errors();
  EXPECT_NE(log.find("button.on_click on \"Canvas/ok\": a handler failed: broken"), std::string::npos)
      << log;
  // The automation's click fires the same events.
  journal().clear();
  ui->click("Canvas/ok");
  // Three bindings and two handlers write entries; the handler that throws writes none and does
  // not stop the one after it.
  EXPECT_EQ(journal().size(), 5u);
}

TEST_F(input, a_hold_control_gets_press_and_release) {
  load("ui_events");
  const glm::vec2 on{270, 480}, off{50, 50};
  enum act { down, move, up, hide };
  struct step {
    act what;
    glm::vec2 at;
  };
  struct hold_case {
    const char* name;
    std::vector<step> steps;
    strings fired;
  };
  // Press gives a, release gives b and a completed click gives c. Sliding off or hiding the
  // control still brings the release but no click, and a pointer that went down elsewhere does not
  // press the control by moving onto it.
  const hold_case cases[] = {
      {"a tap", {{down, on}, {up, on}}, {"a probe", "b probe", "c probe"}},
      {"a hold that slides off", {{down, on}, {move, off}, {up, off}}, {"a probe", "b probe"}},
      {"a hold whose control is hidden", {{down, on}, {hide, on}, {up, on}}, {"a probe", "b probe"}},
      {"a press that starts elsewhere", {{down, off}, {move, on}, {up, on}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    journal().clear();
    for (const step& s : c.steps) {
      switch (s.what) {
        case down: ui->pointer_down(s.at); break;
        case move: ui->pointer_move(s.at); break;
        case up: ui->pointer_up(s.at); break;
        case hide: at("Canvas/turn").set_active(false); break;
      }
      // A frame after each step delivers the press before the release is queued, and lets the
      // system notice a hidden control before the pointer goes up.
      rt.frames(1);
      if (s.what == down && s.at == on) {
        EXPECT_EQ(journal(), strings{"a probe"});
      }
    }
    EXPECT_FALSE(get<button>("Canvas/turn").pressed());
    EXPECT_EQ(journal(), c.fired);
    // One case hides the control, so it is shown again for the next.
    at("Canvas/turn").set_active(true);
  }
}

TEST_F(input, the_automation_names_what_it_cannot_do) {
  load("ui_buttons");
  struct refusal {
    std::function<void()> act;
    const char* message;
  };
  const refusal cases[] = {
      {[&] { ui->click("nope"); }, "no object \"nope\""},
      {[&] { ui->click("hidden"); }, "object \"hidden\" is not active"},
      {[&] { ui->click("Canvas/hidden"); }, "object \"Canvas/hidden\" is not active"},
      {[&] { ui->click("Canvas/cover"); }, "object \"Canvas/cover\" has no button"},
      {[&] { ui->press("Canvas/off"); }, "button \"Canvas/off\" is not interactable"},
      {[&] { ui->release("Canvas/low"); }, "button \"Canvas/low\" is not pressed"},
      {[&] { ui->slide("Canvas/low", 3); }, "object \"Canvas/low\" has no slider"},
  };
  for (const auto& c : cases) {
    try {
      c.act();
      // Reached only if the call returns without throwing.
      ADD_FAILURE() << "no error for: " << c.message;
    } catch (const engine::ui::ui_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(journal(), strings{});
  // press and release by name, as a pointer would: release brings the click.
  ui->press("kid");
  // A second press is refused while the first is held, and the refusal leaves the first in place:
  // the release below still clicks, once.
  EXPECT_THROW(ui->press("kid"), engine::ui::ui_error);
  ui->release("kid");
  EXPECT_EQ(journal(), strings{"b probe"});
}

}  // namespace
