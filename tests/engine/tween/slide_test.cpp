#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/testing/test_runtime.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"

namespace {

using strings = std::vector<std::string>;

struct slides : ::testing::Test {
  engine::testing::test_runtime rt;
  engine::world* w = nullptr;
  std::unique_ptr<engine::tween::tween_system> tweens;
  std::vector<std::string> ended;

  void SetUp() override {
    engine::set_log_echo(false);
    engine::take_log_lines();
    engine::ui::register_ui_components(rt.registry);
    w = &rt.start();
    w->platform().screen_width = 540;
    w->platform().screen_height = 960;
    tweens = std::make_unique<engine::tween::tween_system>(*w);
    ASSERT_TRUE(w->load_scene_now("ui_slide"));
    rt.frames(1);
  }
  engine::object& strip() { return *w->find_path("Canvas/strip"); }
  std::function<void()> note(std::string what) {
    return [this, what] { ended.push_back(what); };
  }
};

TEST_F(slides, a_slide_ends_exactly_on_its_target_once_in_game_time) {
  struct timing {
    float seconds;
    float time_scale;
    int frames;  // of 1/60 s until the handler runs
  };
  const timing cases[] = {
      {0.5f, 1, 30}, {0.5f, 2, 15}, {0.5f, 0.5f, 60}, {0.3337f, 1, 21}, {0, 1, 1}, {-1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at time scale " << c.time_scale);
    w->set_time_scale(c.time_scale);
    ended.clear();
    auto& r = *strip().get<engine::ui::rect_transform>();
    r.set_local_position({0, 0, 0});
    tweens->move_local(strip(), {-724, 0, 0}, c.seconds, note("done"));
    rt.frames(c.frames - 1);
    EXPECT_TRUE(ended.empty());
    if (c.frames > 2) {
      EXPECT_LT(strip().local().position.x, 0);
      EXPECT_GT(strip().local().position.x, -724);
    }
    rt.frames(1);
    EXPECT_EQ(ended, strings{"done"});
    EXPECT_EQ(strip().local().position, glm::vec3(-724, 0, 0));
    EXPECT_EQ(r.anchored_position(), glm::vec2(-724, 0));
    rt.frames(30);
    EXPECT_EQ(ended, strings{"done"});
    EXPECT_EQ(tweens->running(), 0u);
  }
  // Linear: halfway in time is halfway along.
  w->set_time_scale(1);
  strip().local().position = {0, 0, 0};
  tweens->move_local(strip(), {-724, 0, 0}, 0.5f);
  rt.frames(15);
  EXPECT_NEAR(strip().local().position.x, -362, 0.01);
  // A held time scale holds the slide.
  w->set_time_scale(0);
  rt.frames(100);
  EXPECT_NEAR(strip().local().position.x, -362, 0.01);
}

TEST_F(slides, the_last_slide_started_wins_and_every_handler_runs) {
  // As the carousel does when paged twice quickly: each end puts the strip
  // back at rest.
  const glm::vec3 rest = strip().world_position();
  auto back_to_rest = [&](const char* what) {
    return [this, rest, what] {
      strip().set_world_position(rest);
      ended.push_back(what);
    };
  };
  tweens->move_local(strip(), {-724, 0, 0}, 0.5f, back_to_rest("first"));
  rt.frames(10);
  // tweeny places a slide at whole milliseconds: within one of its time.
  const float from = strip().local().position.x;  // a third of the way
  EXPECT_NEAR(from, -724.0f / 3, 724.0f / 500);
  tweens->move_local(strip(), {724, 0, 0}, 0.5f, back_to_rest("second"));
  for (int frame = 1; frame <= 30; ++frame) {
    rt.frames(1);
    SCOPED_TRACE(frame);
    if (frame < 30) {
      EXPECT_NEAR(strip().local().position.x, from + (724 - from) * frame / 30.0f,
                  (724 - from) / 500);
    }
    EXPECT_EQ(ended.size(), frame < 20 ? 0u : frame < 30 ? 1u : 2u);
  }
  EXPECT_EQ(ended, (strings{"first", "second"}));
  EXPECT_EQ(strip().world_position(), rest);
}

TEST_F(slides, a_destroyed_object_never_hears_of_its_slide) {
  struct gone_case {
    const char* name;
    int frames_before;  // of a 30-frame slide
  };
  // Destroyed midway, and in the frame in which the slide would have ended.
  const gone_case cases[] = {{"midway", 10}, {"at the end", 29}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ended.clear();
    engine::object& cube = w->create_object("cube");
    tweens->move_local(cube, {5, 5, 5}, 0.5f, note("cube"));
    rt.frames(c.frames_before);
    w->destroy(cube);
    rt.frames(60);
    EXPECT_EQ(ended, strings{});
    EXPECT_EQ(tweens->running(), 0u);
  }
  // A scene load frees the strip too.
  tweens->move_local(strip(), {-724, 0, 0}, 0.5f, note("strip"));
  ASSERT_TRUE(w->load_scene_now("core_empty"));
  rt.frames(60);
  EXPECT_EQ(ended, strings{});
}

TEST_F(slides, any_object_can_slide_and_a_long_slide_is_cut) {
  engine::object& cube = *w->find("cube");
  EXPECT_TRUE(engine::tween::move_local(cube, {4, 5, 6}, 100.0f, note("cube")));
  EXPECT_EQ(engine::take_log_lines().size(), 1u);
  rt.seconds(65.535);
  EXPECT_EQ(ended, strings{"cube"});
  EXPECT_EQ(cube.local().position, glm::vec3(4, 5, 6));
  // A world whose tween system is gone runs on, and says it cannot slide.
  tweens.reset();
  rt.frames(1);
  EXPECT_FALSE(engine::tween::move_local(cube, {0, 0, 0}, 1.0f));
}

}  // namespace
