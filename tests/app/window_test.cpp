// The game's real window under an X server (Xvfb) with a window manager
// (openbox), as a player's desktop has one: a resized and a full-screen
// window keep the portrait picture whole between black bars, and minimising
// pauses the game until the window is restored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "child_process.h"
#include "engine/render/image.h"

namespace {

// Runs the game in a window on a fresh 1280x1024 X screen of its own.
app_test::run_result run_on_a_desktop(const std::vector<std::string>& args, const std::string& script) {
  std::vector<std::string> all{"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "/bin/sh", "-c",
                               "openbox --sm-disable >/dev/null 2>&1 & sleep 0.5; exec \"$0\" \"$@\"",
                               app_test::game_binary()};
  all.insert(all.end(), args.begin(), args.end());
  return app_test::run_program(all, script);
}

struct window_answer {
  int width = 0, height = 0, drawable_width = 0, drawable_height = 0;
  int x = 0, y = 0, picture_width = 0, picture_height = 0;
  std::string mode;
};

window_answer parse_window(const std::string& line) {
  window_answer w;
  std::istringstream(line) >> w.width >> w.height >> w.drawable_width >> w.drawable_height >> w.x >> w.y >>
      w.picture_width >> w.picture_height >> w.mode;
  return w;
}

bool dark(glm::u8vec4 p) { return p.r < 8 && p.g < 8 && p.b < 8; }

struct window_fixture : ::testing::Test {
  std::string data = app_test::fresh_data_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/openbox"})
      ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is missing: scripts/setup installs it";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { std::filesystem::remove_all(data); }
};

TEST_F(window_fixture, a_resized_or_full_screen_window_keeps_the_picture_whole_between_bars) {
  ::setenv("PELMO_ASSETS_DIR", (std::string(PELMO_SOURCE_DIR) + "/tests/fixtures").c_str(), 1);
  const std::string wide = data + "/wide.png", full = data + "/full.png";
  const auto r = run_on_a_desktop({"--data-dir", data, "--scene", "render_box", "--script", "-"},
                                  "window-size 1000 700\nwindow\nscreenshot " + wide +
                                      "\nfullscreen on\nframes 3\nwindow\nscreenshot " + full +
                                      "\nfullscreen off\n");
  ::unsetenv("PELMO_ASSETS_DIR");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = app_test::lines_of(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  struct shot_case {
    std::string file;
    window_answer w;
    int screen_width, screen_height;
    std::string mode;
  };
  const shot_case cases[] = {{wide, parse_window(lines[0]), 1000, 700, "windowed"},
                             {full, parse_window(lines[1]), 1280, 1024, "fullscreen"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const window_answer& w = c.w;
    EXPECT_EQ(w.mode, c.mode);
    EXPECT_EQ(w.drawable_width, c.screen_width);
    EXPECT_EQ(w.drawable_height, c.screen_height);
    // Full height, portrait 9:16, centred: bars beside it only.
    EXPECT_EQ(w.picture_height, c.screen_height);
    EXPECT_NEAR(double(w.picture_width) / w.picture_height, 9.0 / 16.0, 0.005);
    EXPECT_NEAR(w.x, (c.screen_width - w.picture_width) / 2, 1);
    EXPECT_EQ(w.y, 0);

    std::string error;
    const auto shot = engine::render::read_image_file(c.file, &error);
    ASSERT_TRUE(shot) << error;
    ASSERT_EQ(shot->width, c.screen_width);
    ASSERT_EQ(shot->height, c.screen_height);
    const int mid = c.screen_height / 2;
    EXPECT_TRUE(dark(shot->pixel(w.x / 2, mid))) << "the left bar";
    EXPECT_TRUE(dark(shot->pixel(c.screen_width - w.x / 2, mid))) << "the right bar";
    const glm::u8vec4 box = shot->pixel(c.screen_width / 2, mid);  // the red box, in the middle
    EXPECT_GT(box.r, 200);
    EXPECT_LT(box.g, 40);
    // The green square keeps to the picture's bottom-left corner.
    const glm::u8vec4 square = shot->pixel(w.x + 5, c.screen_height - 5);
    EXPECT_GT(square.g, 200);
    EXPECT_LT(square.r, 40);
    EXPECT_TRUE(dark(shot->pixel(w.x - 5, c.screen_height - 5))) << "the square spills into the bar";
    // Not stretched: a shape's proportions hold (the box is as tall as wide
    // in both pictures, measured along the middle).
    int left = c.screen_width / 2, right = left, top = mid, bottom = mid;
    while (left > 0 && shot->pixel(left - 1, mid).r > 200) --left;
    while (right < c.screen_width - 1 && shot->pixel(right + 1, mid).r > 200) ++right;
    while (top > 0 && shot->pixel(c.screen_width / 2, top - 1).r > 200) --top;
    while (bottom < c.screen_height - 1 && shot->pixel(c.screen_width / 2, bottom + 1).r > 200) ++bottom;
    EXPECT_NEAR(double(right - left) / double(bottom - top), 1.0, 0.05);
  }
}

TEST_F(window_fixture, minimising_pauses_the_game_and_restoring_resumes_it) {
  const auto r = run_on_a_desktop(
      {"--data-dir", data, "--scene", "stage1", "--script", "-"},
      "set ikerude.money 100\ncall gui.kesi\n"  // the pusher runs once the play is paid
      "seconds 0.5\nminimise\nfind pusher\nframes 60\nfind pusher\nrestore\nseconds 0.5\nfind pusher\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = app_test::lines_of(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0], lines[1]) << "the pusher moved while the window was minimised";
  EXPECT_NE(lines[1], lines[2]) << "the pusher stood still after the window was restored";

  // While minimised no game time passes: waiting for some fails at once.
  const auto waiting = run_on_a_desktop({"--data-dir", data, "--scene", "stage1", "--script", "-"},
                                        "minimise\nseconds 1\n");
  EXPECT_EQ(waiting.exit_code, 1);
  EXPECT_NE(waiting.err.find("paused"), std::string::npos) << waiting.err;
}

}  // namespace
