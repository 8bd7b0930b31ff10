// The UI pass draws a textured quad only where its texture shows and
// writes large opaque bars without blending; neither may change a pixel.
// A sprite with wide clear margins is drawn each way the UI samples one,
// beside the same sprite with a faint texel in each corner, which keeps
// its quad whole: the two pictures must match but for those corners.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gl_fixture.h"

namespace engine::render {
namespace {

using render_test::gl_test;
using render_test::looks_like;
using render_test::screen;

// 64x48, clear but for a block of half-covered texels inside an opaque
// rim at [24, 40) x [12, 28), on the coverage's cells: the filters' halo
// around the rim must survive.
rgba_image sprite(bool faint_corners) {
  rgba_image image(64, 48);
  for (int y = 12; y < 28; ++y)
    for (int x = 24; x < 40; ++x) {
      std::uint8_t* t = image.at(x, y);
      const bool rim = x == 24 || x == 39 || y == 12 || y == 27;
      t[0] = std::uint8_t(x * 6), t[1] = std::uint8_t(255 - y * 8), t[2] = 200;
      t[3] = rim ? 255 : std::uint8_t(120 + (x + y) % 3 * 60);
    }
  if (faint_corners)
    for (const glm::ivec2 c : {glm::ivec2(0, 0), glm::ivec2(63, 0), glm::ivec2(0, 47), glm::ivec2(63, 47)})
      image.at(c.x, c.y)[3] = 1;
  return image;
}

ui_quad quad(glm::vec2 min, glm::vec2 size, texture_id texture, uv_rect uv = {}, glm::vec4 colour = glm::vec4(1.0f)) {
  ui_quad q;
  q.min = min;
  q.max = min + size;
  q.texture = texture;
  q.uv = uv;
  q.colour = colour;
  return q;
}

// The largest difference of any channel between two pictures.
int largest_difference(const rgba_image& a, const rgba_image& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) most = std::max(most, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
  return most;
}

TEST_F(gl_test, a_sprite_with_clear_margins_draws_the_same_picture_each_way_it_is_sampled) {
  struct {
    const char* what;
    texture_use use;
    glm::vec2 min, size;
    uv_rect uv;
  } cases[] = {
      {"a label texel for texel, between pixels", texture_use::pixel_exact, {20.3f, 60.6f}, {64, 48}, {}},
      {"a sprite at its size, half a pixel off", texture_use::scaled, {20.5f, 60.5f}, {64, 48}, {}},
      {"enlarged", texture_use::scaled, {4.0f, 40.0f}, {100, 75}, {}},
      {"shrunk three times, from its mipmaps", texture_use::scaled, {30.0f, 90.0f}, {21.3f, 16}, {}},
      {"shrunk four times", texture_use::scaled, {30.0f, 90.0f}, {16, 12}, {}},
      {"shrunk ten times", texture_use::scaled, {30.5f, 90.0f}, {6.4f, 4.8f}, {}},
      {"shrunk six times, between pixels", texture_use::scaled, {30.3f, 90.7f}, {10.7f, 8}, {}},
      {"part of its picture, mirrored", texture_use::scaled, {10.0f, 50.0f}, {80, 60}, {{0.75f, 0.9f}, {0.1f, 0.05f}}},
      {"a text picture drawn larger", texture_use::pixel_exact, {3.0f, 30.0f}, {96, 72}, {}},
  };
  for (const auto& c : cases) {
    owned_texture margins(*gl_, gl_->create_texture(sprite(false), c.use));
    owned_texture whole(*gl_, gl_->create_texture(sprite(true), c.use));
    // Over a bar of colour, so that blending shows.
    const ui_quad under = quad({0, 20}, {108, 140}, {}, {}, {0.9f, 0.3f, 0.1f, 1.0f});
    const std::vector<ui_quad> cut{under, quad(c.min, c.size, margins.get(), c.uv)};
    const std::vector<ui_quad> kept{under, quad(c.min, c.size, whole.get(), c.uv)};
    const rgba_image a = draw(nullptr, cut);
    const rgba_image b = draw(nullptr, kept);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    // The faint corners darken their pixels by at most one step.
    EXPECT_LE(largest_difference(a, b), 1) << c.what;
  }
}

TEST_F(gl_test, a_quad_whose_texture_shows_nothing_is_not_drawn) {
  owned_texture clear(*gl_, gl_->create_texture(rgba_image(32, 32), texture_use::scaled));
  owned_texture shown(*gl_, gl_->create_texture(sprite(false), texture_use::scaled));
  const std::vector<ui_quad> quads{quad({10, 10}, {32, 32}, clear.get()), quad({50, 10}, {32, 32}, shown.get())};
  draw(nullptr, quads);
  EXPECT_EQ(gl_->last_frame_stats().ui_quads, 1);
}

TEST_F(gl_test, an_opaque_bar_hides_what_is_under_it_and_a_faded_one_blends) {
  struct {
    const char* what;
    glm::vec4 bar;
    glm::u8vec4 seen;
  } cases[] = {
      {"opaque", {0.2f, 0.8f, 0.4f, 1.0f}, {51, 204, 102, 255}},
      {"half faded, over red", {0.2f, 0.8f, 0.4f, 0.5f}, {153, 102, 51, 255}},
  };
  for (const auto& c : cases) {
    // A bar of the whole width, large enough to be written unblended when
    // opaque, over a red quad and the sky.
    const std::vector<ui_quad> quads{quad({0, 100}, {108, 92}, {}, {}, {1, 0, 0, 1}),
                                     quad({0, 100}, {108, 92}, {}, {}, c.bar),
                                     quad({10, 10}, {20, 20}, {}, {}, {1, 1, 1, 1})};
    const rgba_image shot = draw(nullptr, quads);
    const glm::u8vec4 middle = shot.pixel(54, shot.height - 1 - 150);
    EXPECT_TRUE(looks_like(middle, c.seen)) << c.what;
    EXPECT_TRUE(looks_like(shot.pixel(20, shot.height - 1 - 20), {255, 255, 255, 255})) << c.what << ": the small quad after it";
  }
}

}  // namespace
}  // namespace engine::render
