// The camera views: the rig turned while a turn control is held, the front
// and side jumps, and the wider view SABUN gives narrow screens.
#include <gtest/gtest.h>

#include "../game_world.h"
#include "engine/render/scene_parts.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/stage/camera_turner.h"

namespace {

using game_test::game_world;

struct camera_views : ::testing::Test {
  // The world takes its name from the running test. The test's info is already set when the
  // fixture is constructed, so it can be read in this initialiser.
  std::unique_ptr<game_world> g = std::make_unique<game_world>(
      ::testing::UnitTest::GetInstance()->current_test_info()->name());
  pelmo::no* turner = nullptr;
  engine::object* rig = nullptr;

  // A failed assertion here makes the framework skip the test's body, so no test runs with the
  // pointers still null because the scene did not load.
  void SetUp() override {
    ASSERT_TRUE(g->load("camera_rig"));
    rig = g->w().find("rig");
    turner = rig->get<pelmo::no>();
  }
  // This reads the rig's rotation within one full turn, while the turner's held value may lie
  // outside it: a held -90 reads as 270 and a held -270 as 90.
  float angle() const { return rig->local_euler_degrees().y; }
  engine::ui::button& control(const char* name) {
    return *g->w().find_path(std::string("Canvas/") + name)->get<engine::ui::button>();
  }
  // Press and release fall between two frames, so a jump asked for this way shows after the next
  // frame.
  void click(const char* name) {
    control(name).press();
    control(name).release(true);
  }
  // Holds a turn control for `frames` frames (1/60 s each) and lets go.
  void hold(const char* name, int frames) {
    control(name).press();
    g->rt.frames(frames);
    control(name).release(true);
    // A frame applies the rotation held at its start and then takes its step. The extra frame
    // brings the last step onto the rig, so angle() is final when this returns.
    g->rt.frames(1);
  }
  float field_of_view() { return g->w().find("eye")->get<engine::render::camera>()->field_of_view; }
  void set_marker_gap(float d) {
    g->w().find_path("Canvas/mark")->get<engine::ui::rect_transform>()->set_anchored_position({d, 0});
  }
};

// One frame's step at game speed 1.
constexpr float step = 150.0f / 60.0f;

TEST_F(camera_views, the_rig_starts_where_the_scene_put_it) {
  EXPECT_FALSE(turner->ok);
  EXPECT_NEAR(turner->taiyo.y, 180.0f, 1e-3f);
  g->rt.frames(10);
  EXPECT_NEAR(angle(), 180.0f, 1e-3f);
}

TEST_F(camera_views, each_turn_control_turns_at_150_degrees_a_second_and_stops_at_its_bound) {
  struct turn_case {
    const char* control;
    float after_a_third;  // degrees after 20 frames
    float bound;
    float direction;
  };
  // The front is at 180 and 20 steps of 2.5 degrees make 50, which gives 130 one way and 230 the
  // other.
  const turn_case cases[] = {{"turn_left", 130.0f, 90.0f, -1.0f}, {"turn_right", 230.0f, 270.0f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    // Both rows share one rig, and the first leaves it at its bound, so the second has to start
    // from the front again.
    click("front");
    g->rt.frames(1);
    control(c.control).press();
    g->rt.frames(21);  // the first frame only applies the rotation it starts with
    EXPECT_NEAR(angle(), c.after_a_third, step + 0.01f);
    g->rt.frames(60);  // long past the bound
    EXPECT_NEAR(angle(), c.bound, step + 0.01f);
    // Multiplied by the direction, the difference is positive past the bound for either control.
    // With the check above, this places the rig at the bound or at most a step beyond it.
    EXPECT_GE((angle() - c.bound) * c.direction, -0.01f);  // it passes the bound by one step at most
    const float held = angle();
    g->rt.frames(30);
    EXPECT_EQ(angle(), held);
    control(c.control).release(true);
  }
}

TEST_F(camera_views, releasing_a_control_stops_the_turn_where_it_is) {
  hold("turn_left", 13);
  const float stopped = angle();
  // Thirteen frames turn about 32.5 degrees. Asking for more than ten steps proves a real turn
  // without depending on the exact frame count.
  EXPECT_LT(stopped, 180.0f - 10 * step);
  g->rt.frames(30);
  EXPECT_EQ(angle(), stopped);
  EXPECT_FALSE(turner->ok);
}

TEST_F(camera_views, the_turn_follows_the_game_speed) {
  g->w().set_time_scale(2.0f);
  control("turn_right").press();
  // The first frame shows no turn yet, so the angle is taken after it. The 12 frames that follow
  // turn 5 degrees each at double speed, 60 in all.
  g->rt.frames(1);
  const float from = angle();
  g->rt.frames(12);  // 0.2 real seconds
  EXPECT_NEAR(angle() - from, 60.0f, 0.01f);
}

TEST_F(camera_views, from_the_side_the_second_control_barely_moves_and_the_first_turns_back_through_the_front) {
  click("side");
  g->rt.frames(1);
  EXPECT_NEAR(angle(), 270.0f, 1e-3f);
  // The side view already stands at this control's bound of 270, so half a second of holding may
  // add one step at most.
  hold("turn_right", 30);
  EXPECT_NEAR(angle(), 270.0f, step + 0.01f);

  click("side");
  g->rt.frames(1);
  control("turn_left").press();
  g->rt.frames(40);  // 100 degrees: past the front
  EXPECT_NEAR(angle(), 170.0f, step + 0.01f);
  g->rt.frames(60);
  EXPECT_NEAR(angle(), 90.0f, step + 0.01f);
  // The side jump sets -90, and turning back through the front takes off another 180.
  EXPECT_NEAR(turner->taiyo.y, -270.0f, step + 0.01f);  // the held value is never wrapped
}

TEST_F(camera_views, with_both_controls_held_the_steps_cancel) {
  // Starting about 25 degrees off the front keeps the rig clear of both bounds, where one of the
  // two steps would be missing and the other would win.
  hold("turn_left", 10);
  const float from = angle();
  control("turn_left").press();
  control("turn_right").press();
  g->rt.frames(30);
  EXPECT_NEAR(angle(), from, 1e-3f);
}

TEST_F(camera_views, front_and_side_jump_at_the_next_frame_whatever_the_flags) {
  // This control is never released, so both jumps are made while its flag is set.
  control("turn_right").press();
  g->rt.frames(10);
  click("front");
  g->rt.frames(1);
  EXPECT_NEAR(angle(), 180.0f, 1e-3f);
  click("side");
  g->rt.frames(1);
  EXPECT_NEAR(angle(), 270.0f, 1e-3f);
  // The side view is at the bound of the control still held, so no step is added and the held
  // value can be compared exactly.
  EXPECT_EQ(turner->taiyo, glm::vec3(0, -90, 0));
}

TEST_F(camera_views, sabun_widens_the_view_once_the_markers_are_30_apart_and_never_narrows_it) {
  struct gap_case {
    float gap;
    float field_of_view;
  };
  // The rows run in order on one scene, and the order matters. The first three stay below 30, with
  // -40 showing that the sign counts and not the distance. The last two repeat earlier gaps after
  // the widening and must keep 71.
  const gap_case cases[] = {{0, 64}, {29.5f, 64}, {-40, 64}, {30, 71}, {0, 71}, {-40, 71}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    set_marker_gap(c.gap);
    g->rt.frames(1);
    EXPECT_EQ(field_of_view(), c.field_of_view);
  }
}

}  // namespace
