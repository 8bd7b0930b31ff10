/*
 * Checks the arithmetic that decides how a UI quad meets the pixel grid and its texture. Some
 * tests compare the quad's size with the texels its uv selects, giving the one-to-one test and the
 * shrink factor. Others trim a quad to the part of its texture that shows, which joins the quad, a
 * coverage map and a sampling reach in texels. The rest cover rounding to whole pixels, the reach
 * of each filter and the choice to skip blending.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ui_quad_pixels.h"

namespace engine::render {
namespace {

// The default uv shows the whole texture, so cases without one compare the quad with the full
// texture size.
ui_quad quad_at(glm::vec2 min, glm::vec2 size, uv_rect uv = {}, float rotation = 0.0f) {
  ui_quad q;
  q.min = min;
  q.max = min + size;
  q.uv = uv;
  q.rotation_degrees = rotation;
  return q;
}

// Position plays no part, and a few thousandths of a pixel in size are forgiven. The sheet case
// shows 0.25 * 128 = 32 by 0.5 * 64 = 32 texels, which matches a 32x32 quad. A mirrored uv has
// negative extents, so only their magnitude may count.
TEST(ui_quad_pixels, a_quad_is_one_to_one_only_unturned_at_the_size_of_the_texels_it_shows) {
  struct {
    const char* what;
    ui_quad q;
    glm::ivec2 texture;
    bool one_to_one;
  } cases[] = {
      {"a label at its texture's size", quad_at({10, 20}, {120, 36}), {120, 36}, true},
      {"the same between pixels", quad_at({10.3f, 20.5f}, {120, 36}), {120, 36}, true},
      {"what layout arithmetic leaves over", quad_at({10, 20}, {120.004f, 35.996f}), {120, 36}, true},
      {"one pixel wider", quad_at({10, 20}, {121, 36}), {120, 36}, false},
      {"half as tall", quad_at({10, 20}, {120, 18}), {120, 36}, false},
      {"turned", quad_at({10, 20}, {120, 36}, {}, 90.0f), {120, 36}, false},
      {"turned a little", quad_at({10, 20}, {120, 36}, {}, 0.5f), {120, 36}, false},
      {"a quarter of a sheet at its size", quad_at({0, 0}, {32, 32}, {{0.25f, 0.0f}, {0.5f, 0.5f}}), {128, 64}, true},
      {"the same quarter scaled", quad_at({0, 0}, {64, 64}, {{0.25f, 0.0f}, {0.5f, 0.5f}}), {128, 64}, false},
      {"shown mirrored", quad_at({0, 0}, {128, 64}, {{1, 0}, {0, 1}}), {128, 64}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(shows_texels_one_to_one(c.q, c.texture), c.one_to_one) << c.what;
}

// Each axis gives texels shown divided by pixels covered, and the larger wins. The sprite shows
// 0.25 * 400 = 100 by 0.5 * 200 = 100 texels on 75 pixels, so 4/3. A quad with no width must give
// 0 instead of dividing by it.
TEST(ui_quad_pixels, texels_per_pixel_is_how_much_the_quad_shrinks_its_texture_along_its_most_shrunk_side) {
  struct {
    const char* what;
    ui_quad q;
    glm::ivec2 texture;
    float texels_per_pixel;
  } cases[] = {
      {"at its size", quad_at({5, 5}, {100, 50}), {100, 50}, 1.0f},
      {"twice as large", quad_at({5, 5}, {200, 100}), {100, 50}, 0.5f},
      {"half as wide, as tall", quad_at({5, 5}, {50, 50}), {100, 50}, 2.0f},
      {"a sprite of a sheet, drawn smaller", quad_at({0, 0}, {75, 75}, {{0.5f, 0.5f}, {0.75f, 1.0f}}), {400, 200}, 4.0f / 3.0f},
      {"mirrored", quad_at({0, 0}, {50, 50}, {{1, 0}, {0, 1}}), {100, 50}, 2.0f},
      {"turned: the same", quad_at({0, 0}, {50, 50}, {}, 30.0f), {100, 50}, 2.0f},
      {"no area: nothing shown", quad_at({0, 0}, {0, 50}), {100, 50}, 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(texels_per_pixel(c.q, c.texture), c.texels_per_pixel, 1e-4f) << c.what;
}

// The corner (10.3, 20.5) goes to (10, 21), a half rounding up. The far corner ends on whole
// pixels too: 130.304 becomes 130, so the stray 0.004 of width is gone.
TEST(ui_quad_pixels, moving_onto_whole_pixels_keeps_the_size_and_moves_under_half_a_pixel) {
  const ui_quad q = on_whole_pixels(quad_at({10.3f, 20.5f}, {120.004f, 36}));
  EXPECT_EQ(q.min, glm::vec2(10, 21));
  EXPECT_EQ(q.max, glm::vec2(130, 57));
  const ui_quad already = on_whole_pixels(quad_at({4, 8}, {16, 16}));
  EXPECT_EQ(already.min, glm::vec2(4, 8));
  EXPECT_EQ(already.max, glm::vec2(20, 24));
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// A 32x24 picture clear but for the texels of cells [8, 16) x [4, 12).
texture_coverage showing_middle() {
  rgba_image image(32, 24);
  // Two texels at opposite corners are enough, as the shown box spans everything between their
  // cells.
  image.at(8, 4)[3] = 255;
  image.at(15, 11)[3] = 255;
  return texture_coverage(image);
}

// At twice the size, texel columns 8 to 16 land on pixels 16 to 32, and rows 4 to 12 lie 8 to 24
// pixels below the top, so 24 to 40 above the bottom. Mirrored, columns 8 to 16 sit at 32 - 16 =
// 16 to 24, and the cut uv still runs from high to low. In the 4x3 quad the top would move by only
// half a pixel and stays, with its uv at 0, while the bottom moves by 1.5 and is cut.
TEST(ui_quad_pixels, a_quad_is_cut_to_where_its_texture_shows_with_its_uv) {
  const texture_coverage coverage = showing_middle();
  const glm::ivec2 size{32, 24};
  struct {
    const char* what;
    ui_quad q;
    float reach;
    glm::vec2 min, max;
    uv_rect uv;
  } cases[] = {
      // Texel rows run from the top, screen rows up: texel rows 4..12 are
      // the quad's rows 12..20 from its bottom.
      {"texel for texel", quad_at({100, 200}, {32, 24}), 0.0f, {108, 212}, {116, 220},
       {{8.0f / 32, 4.0f / 24}, {16.0f / 32, 12.0f / 24}}},
      {"with the reach", quad_at({100, 200}, {32, 24}), 2.0f, {106, 210}, {118, 222},
       {{6.0f / 32, 2.0f / 24}, {18.0f / 32, 14.0f / 24}}},
      {"twice as large", quad_at({100, 200}, {64, 48}), 0.0f, {116, 224}, {132, 240},
       {{8.0f / 32, 4.0f / 24}, {16.0f / 32, 12.0f / 24}}},
      {"mirrored", quad_at({100, 200}, {32, 24}, {{1, 1}, {0, 0}}), 0.0f, {116, 204}, {124, 212},
       {{16.0f / 32, 12.0f / 24}, {8.0f / 32, 4.0f / 24}}},
      {"a side moved by under a pixel stays", quad_at({100, 200}, {4, 3}), 0.0f, {101, 201.5f}, {102, 203},
       {{8.0f / 32, 0}, {16.0f / 32, 12.0f / 24}}},
  };
  for (const auto& c : cases) {
    const auto cut = trimmed_to_shown(c.q, size, coverage, c.reach);
    ASSERT_TRUE(cut.has_value()) << c.what;
    EXPECT_EQ(cut->min, c.min) << c.what;
    EXPECT_EQ(cut->max, c.max) << c.what;
    EXPECT_EQ(cut->uv.min, c.uv.min) << c.what;
    EXPECT_EQ(cut->uv.max, c.uv.max) << c.what;
  }
}

TEST(ui_quad_pixels, a_turned_quad_is_kept_and_one_that_shows_nothing_goes) {
  const texture_coverage coverage = showing_middle();
  // Trimming leaves a turned quad whole, although most of its texture is clear.
  const ui_quad turned = quad_at({100, 200}, {32, 24}, {}, 30.0f);
  const auto kept = trimmed_to_shown(turned, {32, 24}, coverage, 0.0f);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->min, turned.min);
  EXPECT_EQ(kept->max, turned.max);
  // This quad shows texel columns 0 to 8 and rows 20 to 24. The visible rows end at 12, a gap of
  // 8: a reach of 1 ends at 13 and leaves nothing, while 9 gets to 21 and touches the quad.
  const ui_quad corner = quad_at({100, 200}, {8, 4}, {{0, 20.0f / 24}, {8.0f / 32, 1}});
  EXPECT_FALSE(trimmed_to_shown(corner, {32, 24}, coverage, 1.0f).has_value());
  EXPECT_TRUE(trimmed_to_shown(corner, {32, 24}, coverage, 9.0f).has_value()) << "the middle is within reach";
}

// These are lower bounds: a longer reach only trims less, a shorter one would cut off blended
// edges. At spread 3.4, log2 is about 1.77, so the upper level is 2 and the reach at least 1.5 * 4
// = 6 texels.
TEST(ui_quad_pixels, a_sample_reaches_over_the_texels_its_filter_blends) {
  EXPECT_GE(sample_reach(quad_sampling::nearest, 1.0f), 0.5f);
  EXPECT_GE(sample_reach(quad_sampling::bilinear, 1.0f), 1.5f);
  // Trilinear at a spread s blends levels floor(log2 s) and one above;
  // a bilinear read at level L reaches 1.5 of its texels of 2^L each.
  for (const float spread : {1.5f, 2.0f, 3.4f, 7.0f, 16.0f}) {
    const float upper_level = std::floor(std::log2(spread)) + 1.0f;
    EXPECT_GE(sample_reach(quad_sampling::mipmapped, spread), 1.5f * std::exp2(upper_level)) << spread;
  }
}

// Writing without blending replaces what lies beneath, so even an alpha of 0.99 rules it out.
TEST(ui_quad_pixels, only_large_opaque_plain_quads_are_written_unblended) {
  EXPECT_TRUE(written_unblended(quad_at({0, 870}, {540, 90})));
  ui_quad faded = quad_at({0, 870}, {540, 90});
  faded.colour.a = 0.99f;
  EXPECT_FALSE(written_unblended(faded));
  EXPECT_FALSE(written_unblended(quad_at({10, 10}, {40, 40}))) << "a small one shares the blended draw";
}

}  // namespace
}  // namespace engine::render
