// The menu as a new player meets it, driven through the real game binary:
// the review survey with a scripted store, the shop and the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "child_process.h"

namespace {

using app_test::lines_of;

// The whole line must be equal, so a log line is looked for with its level in front, as in "info
// review: ...".
bool has_line(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const auto& l : lines)
    if (l == wanted) return true;
  return false;
}

// Each test gets a data directory named after it, empty at the start. Runs within one test share
// it, so a later run sees what an earlier one stored.
struct menu_run : ::testing::Test {
  std::string data;
  void SetUp() override {
    data = app_test::fresh_data_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { std::filesystem::remove_all(data); }
  app_test::run_result run(const std::string& script, const char* lang = "en") {
    return app_test::run_game({"--headless", "--data-dir", data, "--lang", lang, "--script", "-"}, script);
  }
};

// A first start stores L as "1,0,0,...". With its second entry set as well, the menu opens with
// the survey, which the first find confirms. The failure is scripted before the tap, because the
// tap starts the flow. The request and the launch each complete in a later frame, and three frames
// cover both.
TEST_F(menu_run, a_fun_answer_is_kept_even_when_the_store_fails_to_launch_the_review) {
  const auto r = run(
      "pref-set L text 1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\n"
      "load saisyo\n"
      "find Canvas/rate\n"
      "review fail-launch\n"
      "log\n"
      "click Canvas/rate/window/fun\n"
      "frames 3\n"
      "log\n"
      "pref nido\n"
      "load saisyo\n"
      "find Canvas/rate\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto out = lines_of(r.out);
  // The number of log lines is not fixed, so the other answers are found by position: the first
  // find at the front, the stored answer and the second find at the back.
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out.front().rfind("rate Untagged active", 0), 0u) << out.front();
  EXPECT_TRUE(has_line(out, "info review: request granted")) << r.out;
  EXPECT_TRUE(has_line(out, "info review: launch failed (scripted)")) << r.out;
  EXPECT_EQ(out[out.size() - 2], "sainara");
  EXPECT_EQ(out.back().rfind("rate Untagged inactive", 0), 0u) << out.back();
}

// A new player pages to stage 2: its card is covered and its play button
// refuses the tap; stage 1's starts.
TEST_F(menu_run, a_locked_stage_refuses_its_play_button) {
  // The wait gives the strip time to reach the next page before the cover and the stage number are
  // read.
  const std::string to_stage_2 =
      "click Canvas/start\nclick Canvas/dai/strip/main/next\nseconds 0.6\n"
      "find Canvas/dai/strip/main/cover\nget dosimo.stage\n";
  const auto refused = run(to_stage_2 + "click Canvas/dai/strip/main/play\n");
  EXPECT_EQ(refused.exit_code, 1);
  const auto out = lines_of(refused.out);
  // Both answers were printed before the refused tap, which then ends the run with exit code 1.
  ASSERT_EQ(out.size(), 2u) << refused.out;
  EXPECT_EQ(out[0].rfind("cover Untagged active", 0), 0u) << out[0];
  EXPECT_EQ(out[1], "2");
  EXPECT_NE(refused.err.find("button \"Canvas/dai/strip/main/play\" is not interactable"), std::string::npos)
      << refused.err;

  // Without paging, the same play button belongs to stage 1, so this run differs from the refused
  // one only in the page shown.
  const auto started = run("click Canvas/start\nclick Canvas/dai/strip/main/play\nframes 1\nscene\n");
  ASSERT_EQ(started.exit_code, 0) << started.err;
  EXPECT_EQ(lines_of(started.out), std::vector<std::string>{"stage1"});
}

TEST_F(menu_run, coin_packs_and_settings_as_a_player_uses_them) {
  const auto r = run(
      "get ikerude.kane\n"
      "click Canvas/top/add_coins\n"
      "click Canvas/kakin/window/pack2/buy\n"
      "frames 1\n"
      "get ikerude.kane\n"
      "pref MONEY\n"
      "click Canvas/kakin/window/close\n"
      "click Canvas/options\n"
      "slide Canvas/option/window/speed 1.5\n"
      "slide Canvas/option/window/interval 0.5\n"
      "frames 1\n"
      "pref TEST\n"
      "pref TEST2\n"
      "load stage1\n"
      "get sliderr.s1\n"
      "get silderr2.s2\n",
      "ja");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // A first start has 1500 coins and pack2 adds 1200, giving 2700 on the label and in the store.
  // The two sliders get different values, so a mix-up between TEST and TEST2, or between the stage
  // fields that read them, would show.
  const std::vector<std::string> expected = {"コイン:1500", "コイン:2700", "2700", "1.5", "0.5", "1.5", "0.5"};
  EXPECT_EQ(lines_of(r.out), expected);
}

}  // namespace
