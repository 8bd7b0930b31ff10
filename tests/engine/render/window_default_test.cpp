/*
 * Opens a window with its default arguments on SDL's offscreen driver and checks its size, flags
 * and log, skipping where no OpenGL context can be had.
 */
#include <stdlib.h>

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/window.h"

namespace engine::render {
namespace {

TEST(window, opens_portrait_540_by_960_by_default) {
  // Set before opening, because SDL reads it when its video part starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  set_log_echo(false);
  take_log_lines();
  auto w = window::open();
  if (!w) GTEST_SKIP() << "no OpenGL 3.3 core context";
  EXPECT_EQ(w->size(), glm::ivec2(540, 960));
  EXPECT_EQ(w->drawable_size(), glm::ivec2(540, 960));
  EXPECT_TRUE(SDL_GetWindowFlags(w->native()) & SDL_WINDOW_RESIZABLE);
  for (const auto& line : take_log_lines()) EXPECT_EQ(line.text.find("no display found"), std::string::npos)
      << "offscreen on purpose is not a warning";
}

}  // namespace
}  // namespace engine::render
