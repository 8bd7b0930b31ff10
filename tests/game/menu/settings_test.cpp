// The settings sliders and their reset button: stored values, the shared
// values a stage reads, the global time scale and the quality level. The
// fixture's ranges are the game's: speed 0.5 to 2, interval 0.2 to 3,
// quality 0 to 2 in whole numbers.
#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "game/data/game_settings.h"
#include "game/menu/quality_slider.h"
#include "menu_world.h"

namespace {

using menu_test::menu_world;
using pelmo::game_settings;

// These paths start with the scene's name. They also find the sliders while the option panel is
// closed, which the tests of loading rely on.
const std::string speed = "menu/Canvas/option/speed";
const std::string interval = "menu/Canvas/option/interval";
const std::string quality = "menu/Canvas/option/quality";

// Neither the object nor its slider is checked for null, so a wrong path ends the test run with a
// crash rather than a failed expectation.
float slider_at(menu_world& m, const std::string& path) {
  return m.w().find_path(path)->get<engine::ui::slider>()->value();
}

// The shared values are static and outlive a test's world. Zeroing them keeps one test's settings
// from satisfying the next, and 0 lies outside the speed and interval ranges, so a 1 found later
// must have been published by the load.
struct settings : ::testing::Test {
  void SetUp() override { game_settings::game_speed = game_settings::prize_interval = game_settings::quality = 0; }
};

TEST_F(settings, a_first_start_shows_1_1_2_and_applies_quality_2) {
  menu_world m("settings_first");
  // Starting from level 0 shows that loading applies the level, since the default of 2 differs
  // from it.
  m.w().platform().quality_level = 0;
  ASSERT_TRUE(m.load("menu"));
  EXPECT_EQ(slider_at(m, speed), 1);
  EXPECT_EQ(slider_at(m, interval), 1);
  EXPECT_EQ(slider_at(m, quality), 2);
  EXPECT_EQ(game_settings::game_speed, 1);
  EXPECT_EQ(game_settings::prize_interval, 1);
  EXPECT_EQ(game_settings::quality, 2);
  EXPECT_EQ(m.w().platform().quality_level, 2);
  EXPECT_EQ(m.w().time_scale(), 1);
}

TEST_F(settings, stored_values_are_shown_clamped_to_the_sliders) {
  struct stored_case {
    float speed, interval, quality;
    float shown_speed, shown_interval, shown_quality;
    int level;
  };
  // The first row is in range and passes unchanged. In the second, 5 drops to the speed limit 2,
  // 0.01 rises to the interval limit 0.2 and 7 drops to quality 2. In the third, speed 0.25 rises
  // to 0.5 and quality 1.4 becomes the whole number 1.
  const stored_case cases[] = {{1.5f, 0.4f, 0, 1.5f, 0.4f, 0, 0},
                               {5, 0.01f, 7, 2, 0.2f, 2, 2},
                               {0.25f, 3, 1.4f, 0.5f, 3, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " " << c.interval << " " << c.quality);
    menu_world m("settings_stored");
    // The three keys hold speed, interval and quality in that order. They are written before the
    // load, which is when the sliders take them up.
    m.store.set_float("TEST", c.speed);
    m.store.set_float("TEST2", c.interval);
    m.store.set_float("TEST3", c.quality);
    ASSERT_TRUE(m.load("menu"));
    EXPECT_EQ(game_settings::game_speed, c.shown_speed);
    EXPECT_EQ(game_settings::prize_interval, c.shown_interval);
    EXPECT_EQ(game_settings::quality, c.shown_quality);
    EXPECT_EQ(slider_at(m, speed), c.shown_speed);
    EXPECT_EQ(m.w().platform().quality_level, c.level);
    // From the first frame, with the settings panel still closed.
    EXPECT_EQ(m.w().time_scale(), c.shown_speed);
    // Sixty frames are one real second, so game time must advance by the speed itself: 1.5 seconds
    // at speed 1.5, half a second at 0.5.
    const double before = m.w().time().game_time;
    m.rt.frames(60);
    EXPECT_NEAR(m.w().time().game_time - before, c.shown_speed, 1e-5);
    m.call("ikerude", "ophira");  // the slider drives the time scale while shown
    m.rt.frames(1);
    EXPECT_EQ(m.w().time_scale(), c.shown_speed);
  }
}

TEST_F(settings, moving_a_slider_publishes_and_stores_its_value) {
  menu_world m("settings_move");
  ASSERT_TRUE(m.load("menu"));
  // The panel is opened first, because the speed slider drives the time scale while it is shown.
  m.call("ikerude", "ophira");
  m.parts->ui().slide(speed, 1.75f);
  m.parts->ui().slide(interval, 2.5f);
  m.parts->ui().slide(quality, 0.8f);  // whole numbers: 1
  EXPECT_EQ(m.store.get_float("TEST", 0), 1.75f);
  EXPECT_EQ(m.store.get_float("TEST2", 0), 2.5f);
  EXPECT_EQ(m.store.get_float("TEST3", 0), 1);
  EXPECT_EQ(game_settings::prize_interval, 2.5f);
  EXPECT_EQ(m.w().platform().quality_level, 1);
  // Storing and publishing are checked right after the slide, but the time scale needs a frame, as
  // the slider sets it in its frame update.
  m.rt.frames(1);
  EXPECT_EQ(m.w().time_scale(), 1.75f);
}

TEST_F(settings, the_speed_slider_holds_the_time_scale_every_frame) {
  menu_world m("settings_scale");
  ASSERT_TRUE(m.load("menu"));
  m.call("ikerude", "ophira");
  m.parts->ui().slide(speed, 0.5f);
  m.rt.frames(1);
  m.w().set_time_scale(1);  // anything else that sets it is overruled
  // One frame is enough for the slider to put its own 0.5 back over the 1 set from outside.
  m.rt.frames(1);
  EXPECT_EQ(m.w().time_scale(), 0.5f);
  // The clock is measured as well as the scale: 60 frames at half speed are half a second of game
  // time.
  const double before = m.w().time().game_time;
  m.rt.frames(60);
  EXPECT_NEAR(m.w().time().game_time - before, 0.5, 1e-6);
}

TEST_F(settings, reset_stores_1_1_2_and_moves_the_sliders) {
  menu_world m("settings_reset");
  // All three stored values differ from the defaults 1, 1 and 2, so a reset that missed one of
  // them would show.
  m.store.set_float("TEST", 2);
  m.store.set_float("TEST2", 3);
  m.store.set_float("TEST3", 0);
  ASSERT_TRUE(m.load("menu"));
  m.call("ikerude", "ophira");
  m.call("reset", "Reset");
  EXPECT_EQ(m.store.get_float("TEST", 0), 1);
  EXPECT_EQ(m.store.get_float("TEST2", 0), 1);
  EXPECT_EQ(m.store.get_float("TEST3", 0), 2);
  // The sliders must move along with the store, or the panel would go on showing the old settings.
  EXPECT_EQ(slider_at(m, speed), 1);
  EXPECT_EQ(slider_at(m, interval), 1);
  EXPECT_EQ(slider_at(m, quality), 2);
  EXPECT_EQ(game_settings::game_speed, 1);
  EXPECT_EQ(game_settings::prize_interval, 1);
  m.rt.frames(1);
  EXPECT_EQ(m.w().time_scale(), 1);
}

TEST_F(settings, a_quality_other_than_exactly_0_1_or_2_changes_no_level) {
  menu_world m("settings_level");
  ASSERT_TRUE(m.load("menu"));
  // The component is called directly with the shared value set by hand, because the slider itself
  // would clamp and round these numbers before they got this far.
  auto* q = m.w().first<pelmo::silderr3>();
  for (float odd : {1.5f, -1.0f, 3.0f, 0.0001f}) {
    // Level 1 is put back before each value. Rounding 1.5 up to 2, taking -1 or 0.0001 for 0, or
    // clamping 3 to 2 would then change it.
    m.w().platform().quality_level = 1;
    game_settings::quality = odd;
    q->henkou();
    EXPECT_EQ(m.w().platform().quality_level, 1) << odd;
  }
}

}  // namespace
