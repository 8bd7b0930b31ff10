// A play as a player makes it, through the real binary and the real scenes:
// the menu, a paid play in stage 1, a prize dropped over the tray, the prize
// panel and the stored data, and the way back.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "child_process.h"

namespace {

using app_test::lines_of;

TEST(stage_play, a_paid_play_and_a_catch_are_stored_at_once) {
  const std::string data = app_test::fresh_data_dir("stage_play");
  const auto r = app_test::run_game(
      {"--headless", "--data-dir", data, "--lang", "en", "--script", "-"},
      "load stage1\n"
      "get gui.str\n"
      "get gui.kane\n"
      "call gui.kesi\n"
      "get ikerude.money\n"
      "pref MONEY\n"
      "spawn 7 7 0 -0.4 4\n"
      "seconds 1\n"
      "get ransu.gomi[7]\n"
      "call gui.kei\n"
      "get gui.title\n"
      "find Canvas/keihin\n"
      "call gui.yameru\n"
      "frames 1\n"
      "scene\n"
      "get dosimo.gomi[7]\n");
  std::filesystem::remove_all(data);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), 9u) << r.out;
  EXPECT_EQ(out[0], "1");
  EXPECT_EQ(out[1], "Coin:1500");
  EXPECT_EQ(out[2], "1400");
  EXPECT_EQ(out[3], "1400");
  EXPECT_EQ(out[4], "1");  // prize 7 caught in the tray
  EXPECT_EQ(out[5], "milk ball chocolate");  // the panel opens on slot 1
  EXPECT_EQ(out[6].substr(0, 15), "keihin Untagged");
  EXPECT_NE(out[6].find(" active "), std::string::npos);
  EXPECT_EQ(out[7], "saisyo");
  EXPECT_EQ(out[8], "1");  // the menu finds the stored catch
}

// Before the play is paid the machine holds still: the pusher rests, the
// feeders drop nothing, and a prize that falls into the tray is not won.
// The payment starts it all at once.
TEST(stage_play, nothing_moves_drops_or_counts_until_the_play_is_paid) {
  const std::string data = app_test::fresh_data_dir("unpaid");
  const auto r = app_test::run_game(
      {"--headless", "--data-dir", data, "--script", "-"},
      "load stage1\n"
      "find pusher\n"
      "seconds 3\n"
      "find pusher\n"
      "get test.a\n"
      "spawn 7 7 0 -0.4 4\n"
      "seconds 1\n"
      "get ransu.gomi[7]\n"
      "pref A\n"
      "call gui.kesi\n"
      "frames 2\n"
      "get test.a\n"
      "seconds 1\n"
      "find pusher\n"
      "spawn 7 7 0 -0.4 4\n"
      "seconds 1\n"
      "get ransu.gomi[7]\n");
  std::filesystem::remove_all(data);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), 8u) << r.out;
  EXPECT_EQ(out[1], out[0]);  // the pusher rests
  EXPECT_EQ(out[2], "<none>");  // no drop yet
  EXPECT_EQ(out[3], "-1");      // the prize in the tray was not won...
  std::string never;
  for (int i = 0; i < 200; ++i) never += "-1,";
  EXPECT_EQ(out[4], never);  // ...nor stored
  EXPECT_NE(out[5], "<none>");  // the first drop follows the payment at once
  EXPECT_NE(out[6], out[0]);    // the pusher is on its stroke
  EXPECT_EQ(out[7], "1");
}

TEST(stage_play, every_stage_loads_and_shows_only_its_own_parts) {
  const std::string data = app_test::fresh_data_dir("stages");
  std::string script;
  for (int s = 1; s <= 9; ++s) {
    script += "load stage" + std::to_string(s) + "\nget gui.str\n";
    for (int other = 1; other <= 9; ++other)
      script += "find machine/stages/stage" + std::to_string(other) + "\n";
  }
  const auto r = app_test::run_game({"--headless", "--data-dir", data, "--script", "-"}, script);
  std::filesystem::remove_all(data);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), 90u);
  for (int s = 1; s <= 9; ++s) {
    EXPECT_EQ(out[(s - 1) * 10], std::to_string(s));
    for (int other = 1; other <= 9; ++other) {
      const std::string& line = out[(s - 1) * 10 + other];
      EXPECT_EQ(line.find(" active ") != std::string::npos, other == s) << line;
    }
  }
}

}  // namespace
