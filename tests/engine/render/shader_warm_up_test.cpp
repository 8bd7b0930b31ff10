// The warm-up's textures and quads: every use with each side a power of two
// or not, each texture sampled each way the UI samples one (texel for texel,
// enlarged, shrunk by more than its mipmaps' threshold), and nothing of it
// inside the picture.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/render/shader_warm_up.h"
#include "engine/render/ui_quad_pixels.h"

namespace engine::render {
namespace {

bool power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

TEST(shader_warm_up, makes_every_use_with_sides_of_both_kinds) {
  std::set<std::tuple<texture_use, bool, bool>> met;
  for (const auto& [size, use] : warm_up_texture_kinds()) met.insert({use, power_of_two(size.x), power_of_two(size.y)});
  for (const texture_use use : {texture_use::scaled, texture_use::pixel_exact})
    for (const bool wide : {false, true})
      for (const bool high : {false, true})
        EXPECT_TRUE(met.count({use, wide, high})) << "use " << int(use) << " width a power of two " << wide
                                                  << " height " << high;
}

TEST(shader_warm_up, samples_each_texture_each_way_outside_the_picture) {
  for (const auto& [size, use] : warm_up_texture_kinds()) {
    const texture_id texture{7};
    bool one_to_one = false, enlarged = false, shrunk = false;
    for (const ui_quad& q : warm_up_quads(texture, size)) {
      EXPECT_EQ(q.texture, texture);
      EXPECT_GT(q.colour.a, 0.0f) << "a quad without alpha is not drawn at all";
      EXPECT_LT(q.max.x, 0.0f) << "a warm-up quad reaches into the picture";
      EXPECT_LT(q.min.x, q.max.x);
      EXPECT_LT(q.min.y, q.max.y);
      const float spread = texels_per_pixel(q, size);
      one_to_one |= shows_texels_one_to_one(q, size);
      enlarged |= spread < 1.0f;
      shrunk |= spread > 2.0f;
    }
    EXPECT_TRUE(one_to_one && enlarged && shrunk) << size.x << "x" << size.y;
  }
}

TEST(shader_warm_up, its_pictures_show_in_every_texel_and_its_bar_is_written_unblended) {
  // The UI pass draws nothing of a quad whose texels are all clear, and
  // blends small plain quads: a warm-up that did either would meet no state.
  for (const auto& [size, use] : warm_up_texture_kinds()) {
    const rgba_image image = warm_up_image(size);
    ASSERT_EQ(image.width, size.x);
    ASSERT_EQ(image.height, size.y);
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x) EXPECT_GT(image.at(x, y)[3], 0) << x << ", " << y;
    for (const ui_quad& q : warm_up_quads(texture_id{7}, size))
      EXPECT_TRUE(trimmed_to_shown(q, size, texture_coverage(image), 0.0f).has_value());
  }
  const ui_quad bar = warm_up_opaque_quad();
  EXPECT_FALSE(bar.texture);
  EXPECT_TRUE(written_unblended(bar));
  EXPECT_LT(bar.max.x, 0.0f) << "the bar reaches into the picture";
}

}  // namespace
}  // namespace engine::render
