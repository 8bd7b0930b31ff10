#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_fixture.h"

using engine::screen_rect;
using engine::ui::rect_transform;

namespace {

struct layout : ui_test::ui_fixture {};

void expect_near(const screen_rect& got, const screen_rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
  EXPECT_NEAR(got.width, want.width, 1e-3);
  EXPECT_NEAR(got.height, want.height, 1e-3);
}

TEST_F(layout, nested_rectangles_anchors_and_pivots) {
  load("ui_layout");
  // 540x960 shows the 1080x1920 reference at half size.
  struct rect_case {
    const char* path;
    screen_rect want;
  };
  const rect_case cases[] = {
      {"Canvas/full", {0, 0, 540, 960}},
      // pivot (0,0) at the centre (540,960) + (10,20): 200x100 from (550,980)
      {"Canvas/box", {275, 490, 100, 50}},
      // right half of box, 20 smaller each way: (660..740, 990..1070)
      {"Canvas/box/inner", {330, 495, 40, 40}},
      // top-right corner, pivot (1,1), 10 in: (970..1070, 1860..1910)
      {"Canvas/corner", {485, 930, 50, 25}},
      // scaled twice about its pivot at the centre: (540..740, 960..1160)
      {"Canvas/scaled", {270, 480, 100, 100}},
      // turned a quarter anticlockwise about its pivot: (440..540, 960..1060)
      {"Canvas/turned", {220, 480, 50, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    expect_near(engine::ui::screen_rect_of(get<rect_transform>(c.path)), c.want);
  }
  // The object's transform is the pivot's place in the parent's space.
  EXPECT_EQ(at("Canvas/box/inner").local().position, glm::vec3(150, 50, 0));
  EXPECT_EQ(get<rect_transform>("Canvas/box/inner").size(), glm::vec2(80, 80));
}

TEST_F(layout, safe_area_anchors_fit_the_panel_to_the_safe_area) {
  struct safe_case {
    int width, height;
    screen_rect safe;
    glm::vec2 anchor_min, anchor_max;
  };
  const safe_case cases[] = {
      // a phone with a notch and a home bar
      {1080, 2200, {0, 100, 1080, 2000}, {0, 100.0f / 2200}, {1, 2100.0f / 2200}},
      // no cut-outs
      {1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
      {540, 960, {0, 0, 540, 960}, {0, 0}, {1, 1}},
      // on its side, cut-outs left and right
      {2200, 1080, {100, 0, 2000, 1080}, {100.0f / 2200, 0}, {2100.0f / 2200, 1}},
  };
  load("ui_layout");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const auto [lo, hi] = engine::ui::safe_area_anchors(c.safe, c.width, c.height);
    EXPECT_NEAR(lo.x, c.anchor_min.x, 1e-6);
    EXPECT_NEAR(lo.y, c.anchor_min.y, 1e-6);
    EXPECT_NEAR(hi.x, c.anchor_max.x, 1e-6);
    EXPECT_NEAR(hi.y, c.anchor_max.y, 1e-6);
    set_screen(c.width, c.height);
    auto& panel = get<rect_transform>("Canvas/safe");
    panel.set_anchors(lo, hi);
    expect_near(engine::ui::screen_rect_of(panel), c.safe);
  }
  EXPECT_NEAR(engine::ui::safe_area_anchors({0, 100, 1080, 2000}, 1080, 2200).first.y, 0.0454545,
              1e-6);
}

TEST_F(layout, the_canvas_scales_the_reference_to_any_screen) {
  load("ui_layout");
  const auto& c = get<engine::ui::canvas>("Canvas");
  const int screens[][2] = {{540, 960}, {1080, 1920}, {1080, 2200}, {720, 720}, {2200, 1080}};
  for (const auto& s : screens) {
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
    set_screen(s[0], s[1]);
    // Width and height count alike: the geometric mean of the two ratios.
    EXPECT_NEAR(c.scale_factor(), std::sqrt((s[0] / 1080.0) * (s[1] / 1920.0)), 1e-5);
    expect_near(engine::ui::screen_rect_of(get<rect_transform>("Canvas/full")),
                {0, 0, float(s[0]), float(s[1])});
  }
}

TEST_F(layout, a_rectangle_moved_through_its_transform_keeps_the_move) {
  load("ui_layout");
  engine::object& box = at("Canvas/box");
  auto& r = get<rect_transform>("Canvas/box");
  // World positions of UI objects are screen pixels.
  EXPECT_EQ(box.world_position(), glm::vec3(275, 490, 0));
  box.set_world_position({300, 600, 0});
  rt.frames(1);  // the frame's layout passes take the move over
  expect_near(engine::ui::screen_rect_of(r), {300, 600, 100, 50});
  // 30 and 120 pixels from the centre are 60 and 240 reference pixels.
  EXPECT_EQ(r.anchored_position(), glm::vec2(60, 240));
  // A bigger screen keeps the anchored position, not the pixels.
  set_screen(1080, 1920);
  rt.frames(1);
  expect_near(engine::ui::screen_rect_of(r), {600, 1200, 200, 100});
  r.set_local_position({-100, 0, 0});
  EXPECT_EQ(r.anchored_position(), glm::vec2(-100, 0));
  EXPECT_EQ(box.world_position(), glm::vec3(440, 960, 0));
}

}  // namespace
