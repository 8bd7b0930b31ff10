// SAFE fits its panel's anchors to the safe area's share of the screen, at
// once and whenever the safe area changes.
#include <gtest/gtest.h>

#include "../game_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/device/safe_area_panel.h"

namespace {

struct fit_case {
  int screen_w, screen_h;
  engine::screen_rect safe;
  glm::vec2 lower_left, upper_right;
};

class safe_panel : public ::testing::Test {
 protected:
  safe_panel() {
    engine::object& canvas = g.w().create_object("Canvas");
    canvas.add<engine::ui::canvas>();
    engine::object& panel = g.w().create_object("panel", &canvas);
    rect = &panel.add<engine::ui::rect_transform>();
    rect->set_size_delta({0, 0});
    safe = &panel.add<pelmo::SAFE>();
  }
  void set_screen(const fit_case& c) {
    g.w().platform().screen_width = c.screen_w;
    g.w().platform().screen_height = c.screen_h;
    g.w().platform().safe_area = c.safe;
  }
  game_test::game_world g{"safe"};
  engine::ui::rect_transform* rect = nullptr;
  pelmo::SAFE* safe = nullptr;
};

TEST_F(safe_panel, anchors_are_the_safe_areas_share_of_the_screen_and_follow_each_change) {
  const fit_case cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
      {1080, 2200, {0, 100, 1080, 2000}, {0, 100.0f / 2200}, {1, 2100.0f / 2200}},
      // Turned to landscape: the notch is now on the left.
      {2200, 1080, {100, 0, 2000, 1080}, {100.0f / 2200, 0}, {2100.0f / 2200, 1}},
      {540, 960, {0, 40, 540, 880}, {0, 40.0f / 960}, {1, 920.0f / 960}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen_w << "x" << c.screen_h << " safe y " << c.safe.y);
    set_screen(c);
    g.rt.frames(1);  // fitted in the frame the change is first seen
    EXPECT_NEAR(rect->anchor_min().x, c.lower_left.x, 1e-6);
    EXPECT_NEAR(rect->anchor_min().y, c.lower_left.y, 1e-6);
    EXPECT_NEAR(rect->anchor_max().x, c.upper_right.x, 1e-6);
    EXPECT_NEAR(rect->anchor_max().y, c.upper_right.y, 1e-6);
  }
}

TEST_F(safe_panel, an_unchanged_safe_area_leaves_the_anchors_alone) {
  set_screen({1080, 1920, {0, 0, 1080, 1920}, {}, {}});
  g.rt.frames(1);
  rect->set_anchors({0.25f, 0.25f}, {0.75f, 0.75f});  // moved by something else
  g.rt.frames(3);
  EXPECT_EQ(rect->anchor_min(), glm::vec2(0.25f));
  EXPECT_EQ(rect->anchor_max(), glm::vec2(0.75f));
}

}  // namespace
