#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

using engine::ui::rect_transform;
using engine::ui::slider;
using ui_test::journal;
using strings = std::vector<std::string>;

namespace {

struct sliders : ui_test::ui_fixture {
  std::vector<float> heard;
  slider& volume() { return get<slider>("Canvas/volume"); }
  void SetUp() override {
    ui_fixture::SetUp();
    load("ui_events");
    volume().add_value_handler([this](float v) { heard.push_back(v); });
  }
};

TEST_F(sliders, a_value_is_clamped_and_rounded_before_it_is_reported) {
  // The scene's 12 was clamped quietly when the slider was made.
  EXPECT_EQ(volume().value(), 10);
  EXPECT_EQ(journal(), strings{});
  EXPECT_EQ(get<slider>("Canvas/speed").value(), 0.5f);

  struct set_case {
    float from, input, stored;
  };
  // volume: 0 to 10, whole numbers; halves round to the even neighbour.
  const set_case cases[] = {{0, 3.6f, 4}, {5, -5, 0},   {0, 12, 10},     {0, 2.5f, 2},
                            {0, 3.5f, 4}, {0, 9.99f, 10}, {4, 4.2f, 4}, {0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.input);
    volume().set_value_without_notify(c.from);
    journal().clear();
    heard.clear();
    volume().set_value(c.input);
    EXPECT_EQ(volume().value(), c.stored);
    if (c.stored == c.from) {
      // Unchanged: nothing to report.
      EXPECT_EQ(journal(), strings{});
      EXPECT_TRUE(heard.empty());
    } else {
      // The bound operation already reads the stored value.
      EXPECT_EQ(journal(), strings{"a other " + engine::format_number(c.stored)});
      EXPECT_EQ(heard, std::vector<float>{c.stored});
    }
  }
  auto& speed = get<slider>("Canvas/speed");
  speed.set_value(5);
  EXPECT_EQ(speed.value(), 3);
  speed.set_value(-1);
  EXPECT_EQ(speed.value(), 0.5f);
}

TEST_F(sliders, a_drag_along_the_width_sets_the_value) {
  // The slider spans reference x 40..1040, window x 20..520 at y 680.
  volume().set_value_without_notify(0);
  ui->pointer_down({145, 680});  // a quarter along: 2.5, rounded to 2
  ui->pointer_move({395, 680});  // three quarters: 7.5, rounded to 8
  ui->pointer_move({530, 660});  // past the right end, a little off it: 10
  ui->pointer_up({530, 660});
  rt.frames(1);
  EXPECT_EQ(heard, (std::vector<float>{2, 8, 10}));
  EXPECT_EQ(journal(), (strings{"a other 2", "a other 8", "a other 10"}));
  // The fill reaches the value, the handle stands on it.
  EXPECT_EQ(get<rect_transform>("Canvas/volume/fill").anchor_max().x, 1.0f);
  volume().set_value(5);
  EXPECT_EQ(get<rect_transform>("Canvas/volume/knob").anchor_min().x, 0.5f);
  EXPECT_EQ(get<rect_transform>("Canvas/volume/knob").anchor_max().x, 0.5f);
  // A move after the pointer went up drags nothing.
  heard.clear();
  ui->pointer_move({20, 680});
  rt.frames(1);
  EXPECT_TRUE(heard.empty());
}

TEST_F(sliders, a_hidden_or_locked_slider_does_not_move) {
  volume().set_value_without_notify(0);
  volume().set_interactable(false);
  tap(395, 680);
  EXPECT_EQ(volume().value(), 0);
  EXPECT_THROW(ui->slide("Canvas/volume", 3), engine::ui::ui_error);
  volume().set_interactable(true);
  at("Canvas/volume").set_active(false);
  tap(395, 680);
  EXPECT_EQ(volume().value(), 0);
  EXPECT_THROW(ui->slide("Canvas/volume", 3), engine::ui::ui_error);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
