#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "engine/render/frame_area.h"

namespace engine::render {
namespace {

constexpr glm::ivec2 portrait{9, 16};

TEST(letterbox, keeps_the_shape_whole_with_bars_on_the_long_sides) {
  struct box_case {
    glm::ivec2 drawable;
    glm::ivec2 origin;
    glm::ivec2 size;
  };
  const box_case cases[] = {
      {{540, 960}, {0, 0}, {540, 960}},         // the shape itself
      {{1080, 1920}, {0, 0}, {1080, 1920}},     // a HiDPI drawable of it
      {{1920, 1080}, {656, 0}, {608, 1080}},    // full screen on a wide display: bars beside
      {{1000, 960}, {230, 0}, {540, 960}},      // widened window
      {{540, 1200}, {0, 120}, {540, 960}},      // taller than a phone: bars above and below
      {{541, 960}, {0, 0}, {541, 960}},         // a pixel's rounding is no bar
      {{0, 0}, {0, 0}, {1, 1}},                 // a window shrunk to nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drawable.x << "x" << c.drawable.y);
    const frame_area a = letterbox(c.drawable, portrait);
    EXPECT_EQ(a.origin, c.origin);
    EXPECT_EQ(a.size, c.size);
    EXPECT_EQ(a.drawable, glm::max(c.drawable, glm::ivec2(1)));
  }
}

TEST(phone_screen, a_longer_phone_is_taken_whole_and_anything_else_letterboxed) {
  struct box_case {
    glm::ivec2 drawable;
    glm::ivec2 origin;
    glm::ivec2 size;
  };
  const box_case cases[] = {
      {{1080, 2340}, {0, 0}, {1080, 2340}},  // a 9:19.5 phone: the whole screen
      {{540, 960}, {0, 0}, {540, 960}},      // the shape itself
      {{1000, 960}, {230, 0}, {540, 960}},   // wider than the shape: bars beside
      {{1920, 1080}, {656, 0}, {608, 1080}},  // a landscape screen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drawable.x << "x" << c.drawable.y);
    const frame_area a = phone_screen(c.drawable, portrait);
    EXPECT_EQ(a.origin, c.origin);
    EXPECT_EQ(a.size, c.size);
  }
}

TEST(letterbox, pointers_land_on_the_picture_they_are_over) {
  struct point_case {
    const char* what;
    glm::ivec2 window;
    glm::ivec2 drawable;
    glm::vec2 at;        // window pixels, y from the top
    glm::vec2 picture;   // picture pixels, y from the top
  };
  const point_case cases[] = {
      {"plain window", {540, 960}, {540, 960}, {10, 20}, {10, 20}},
      {"HiDPI: twice the pixels", {540, 960}, {1080, 1920}, {10, 20}, {20, 40}},
      {"bars beside", {1000, 960}, {1000, 960}, {230, 0}, {0, 0}},
      {"in the left bar", {1000, 960}, {1000, 960}, {100, 480}, {-130, 480}},
      {"bars above and below", {540, 1200}, {540, 1200}, {270, 1080}, {270, 960}},
      {"HiDPI full screen", {960, 540}, {1920, 1080}, {480, 270}, {304, 540}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const frame_area a = letterbox(c.drawable, portrait);
    const glm::vec2 p = window_to_picture(c.at, c.window, a);
    EXPECT_NEAR(p.x, c.picture.x, 1e-3);
    EXPECT_NEAR(p.y, c.picture.y, 1e-3);
  }
}

}  // namespace
}  // namespace engine::render
