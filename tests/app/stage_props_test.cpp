// The machines' gimmicks and the camera controls as a player meets them,
// through the real binary and the real stage scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "child_process.h"

namespace {

app_test::run_result run(const std::string& tag, const std::string& script) {
  const std::string data = app_test::fresh_data_dir(tag);
  auto r = app_test::run_game({"--headless", "--data-dir", data, "--lang", "en", "--script", "-"}, script);
  std::filesystem::remove_all(data);
  return r;
}

std::vector<std::string> play(const std::string& tag, const std::string& script) {
  const auto r = run(tag, script);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return app_test::lines_of(r.out);
}

// "NAME TAG active X Y Z" -> Y
float height_of(const std::string& find_line) {
  std::istringstream in(find_line);
  std::string name, tag, state;
  float x = 0, y = 0;
  in >> name >> tag >> state >> x >> y;
  return y;
}

TEST(stage_props, every_stage_turns_its_camera_while_a_control_is_held_and_resets_it) {
  std::string script;
  for (int s = 1; s <= 9; ++s)
    script += "load stage" + std::to_string(s) +
              "\n"
              "press turn_left\nseconds 0.3\nrelease turn_left\nget no.taiyo\n"
              "seconds 0.5\nget no.taiyo\n"
              "press turn_button\nseconds 2\nrelease turn_button\nget no.taiyo\n"
              "click front_button\nframes 1\nget no.taiyo\n"
              "click side_button\nframes 1\nget no.taiyo\n";
  const auto out = play("camera", script);
  ASSERT_EQ(out.size(), 9u * 5u);
  for (int s = 0; s < 9; ++s) {
    SCOPED_TRACE("stage " + std::to_string(s + 1));
    const auto* o = &out[static_cast<std::size_t>(s) * 5];
    EXPECT_EQ(o[0], o[1]);            // released: it stays where it was let go
    EXPECT_NE(o[0], "0,180,0");       // ... which is not where it started
    EXPECT_EQ(o[2], "0,270,0");       // the Right button turns it as far as the side
    EXPECT_EQ(o[3], "0,180,0");
    EXPECT_EQ(o[4], "0,-90,0");
  }
}

TEST(stage_props, the_gutters_take_what_falls_in_them_and_the_tray_counts_the_middle) {
  const auto r = run("drains",
                        "load stage1\n"
                        "call gui.kesi\n"
                        "spawn 7 7 -3.3 -0.4 3.9\n"
                        "spawn 8 8 0 -0.4 3.9\n"
                        "spawn 9 9 3.3 -0.4 3.9\n"
                        "spawn coin lost_coin 0 -0.4 3.9\n"
                        // Long enough to reach the drains, too short to fall to the kill height.
                        "seconds 0.9\n"
                        "get ransu.gomi[7]\nget ransu.gomi[8]\nget ransu.gomi[9]\n"
                        "find lost_coin\n");
  // The coin went through the tray into its drain: the last find fails.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("find lost_coin"), std::string::npos) << r.err;
  const auto out = app_test::lines_of(r.out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], "-1");
  EXPECT_EQ(out[1], "1");
  EXPECT_EQ(out[2], "-1");
}

TEST(stage_props, the_drop_button_swings_the_arm_once_at_a_time_and_counts_it) {
  const auto out = play("arm",
                        "load stage2\n"
                        "get count.gomi\n"
                        "click drop_button\nframes 2\n"
                        "get count.oou\nget count.gomi\nfind drop_button\nfind drop_busy\n"
                        "seconds 3\n"
                        "find drop_button\nfind drop_busy\n"
                        "click drop_button\nframes 2\nget count.gomi\n");
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0], "0");
  EXPECT_EQ(out[1], "1");
  EXPECT_EQ(out[2], "1");
  EXPECT_NE(out[3].find(" inactive "), std::string::npos) << out[3];
  EXPECT_NE(out[4].find(" active "), std::string::npos) << out[4];
  EXPECT_NE(out[5].find(" active "), std::string::npos) << out[5];
  EXPECT_NE(out[6].find(" inactive "), std::string::npos) << out[6];
  EXPECT_EQ(out[7], "2");
}

TEST(stage_props, stage3_the_weight_on_the_pan_freezes_and_the_lift_brings_the_lock_down) {
  const auto out = play("lift",
                        "load stage3\n"
                        "find 61\n"
                        "move machine/stages/stage3/weight -3.3 -0.3 3.55\n"
                        "seconds 1\n"
                        "body machine/stages/stage3/weight\n"
                        "seconds 7\n"
                        "find 61\n"
                        "get ransu.lomi[3]\n");
  ASSERT_EQ(out.size(), 4u);
  EXPECT_GT(height_of(out[0]), 2.5f);  // up on the lift
  EXPECT_EQ(out[1].substr(0, 10), "true true ");  // frozen, blocking nothing
  EXPECT_LT(height_of(out[2]), 1.0f);  // tipped onto the coin bed
  EXPECT_EQ(out[3], "0");              // not caught yet: the pusher still has to bring it
}

TEST(stage_props, stage4_the_weight_in_the_tray_lets_the_lock_drop) {
  const auto out = play("hook",
                        "load stage4\n"
                        "call gui.kesi\n"
                        "body 58\n"
                        "move machine/stages/stage4/weight 0 -0.4 3.9\n"
                        "seconds 2\n"
                        "body 58\nfind 58\n");
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].substr(0, 5), "true ");
  EXPECT_EQ(out[1].substr(0, 6), "false ");
  EXPECT_LT(height_of(out[2]), 1.0f);
}

TEST(stage_props, stage5_each_weight_in_the_tray_tips_its_own_shelf) {
  const auto out = play("shelves",
                        "load stage5\n"
                        "call gui.kesi\n"
                        "move machine/stages/stage5/weight_right 1 -0.4 3.9\n"
                        "seconds 4\n"
                        "find 198\nfind butu,25,26,27\n"
                        "move machine/stages/stage5/weight_left -1 -0.4 3.9\n"
                        "seconds 4\n"
                        "find 198\n");
  ASSERT_EQ(out.size(), 3u);
  EXPECT_GT(height_of(out[0]), 2.0f);  // the lock's shelf waits for its own weight
  EXPECT_LT(height_of(out[1]), 1.0f);
  EXPECT_LT(height_of(out[2]), 1.0f);
}

}  // namespace
