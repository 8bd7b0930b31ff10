#include <gtest/gtest.h>

#include "engine/render/ui_quad_pixels.h"

namespace engine::render {
namespace {

ui_quad quad_at(glm::vec2 min, glm::vec2 size, uv_rect uv = {}, float rotation = 0.0f) {
  ui_quad q;
  q.min = min;
  q.max = min + size;
  q.uv = uv;
  q.rotation_degrees = rotation;
  return q;
}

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
