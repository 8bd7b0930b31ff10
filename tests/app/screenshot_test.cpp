// The game's window draws what a scene holds: a screenshot of a fixture
// scene through the real binary, with SDL's offscreen video driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "child_process.h"
#include "engine/render/image.h"

namespace {

TEST(screenshot, a_fixture_scene_has_its_colours_at_known_pixels) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("PELMO_ASSETS_DIR", (std::string(PELMO_SOURCE_DIR) + "/tests/fixtures").c_str(), 1);
  const std::string data = app_test::fresh_data_dir("screenshot");
  const std::string file = data + "-shot.png";
  const auto r = app_test::run_game(
      {"--data-dir", data, "--scene", "render_box", "--screenshot", file, "--frames", "3"}, "");
  ::unsetenv("PELMO_ASSETS_DIR");
  if (r.exit_code != 0 && r.err.find("cannot open the game's window") != std::string::npos)
    GTEST_SKIP() << "no OpenGL 3.3 here: " << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string error;
  const auto shot = engine::render::read_image_file(file, &error);
  std::filesystem::remove(file);
  std::filesystem::remove_all(data);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width, 540);
  EXPECT_EQ(shot->height, 960);
  const glm::u8vec4 centre = shot->pixel(270, 480);  // the red box
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 40);
  const glm::u8vec4 corner = shot->pixel(20, 940);  // the green UI square, bottom-left
  EXPECT_GT(corner.g, 200);
  EXPECT_LT(corner.r, 40);
  const glm::u8vec4 clear = shot->pixel(270, 100);  // the clear colour above the box
  EXPECT_LT(clear.r, 80);
  EXPECT_LT(clear.g, 80);
}

}  // namespace
