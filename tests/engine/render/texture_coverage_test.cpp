// Where a picture shows anything, in cells of 4x4 texels: the box a quad
// needs, grown by how far its samples reach, and nothing for clear texels.
#include <gtest/gtest.h>

#include "engine/render/texture_coverage.h"

namespace engine::render {
namespace {

// A new image starts clear, so the listed texels are the only ones with any alpha.
rgba_image with_texels(glm::ivec2 size, std::initializer_list<glm::ivec2> shown) {
  rgba_image image(size.x, size.y);
  for (const glm::ivec2 at : shown) image.at(at.x, at.y)[3] = 1;  // the faintest alpha counts
  return image;
}

TEST(texture_coverage, finds_the_cells_that_show_grown_by_the_reach_within_the_box) {
  const texel_box whole{{0, 0}, {32, 24}};
  // Texel (9, 13) lies in the cell from (8, 12) to (12, 16). A reach of 2.5 moves each side out by
  // that much, to (5.5, 9.5) and (14.5, 18.5), and only then is the result cut to the box. With
  // reach 5 the cell's right side gets to 17, which shows in a box starting at 16; with reach 4 it
  // gets to 16, short of a box starting at 20. Texel (0, 23) is in a corner cell, which stretches
  // out to the box's -3 and 27.
  struct {
    const char* what;
    rgba_image image;
    texel_box box;
    float reach;
    std::optional<texel_box> shown;
  } cases[] = {
      {"one texel: its cell", with_texels({32, 24}, {{9, 13}}), whole, 0.0f, texel_box{{8, 12}, {12, 16}}},
      {"grown by the reach", with_texels({32, 24}, {{9, 13}}), whole, 2.5f, texel_box{{5.5f, 9.5f}, {14.5f, 18.5f}}},
      {"two texels: the box around both", with_texels({32, 24}, {{9, 13}, {21, 4}}), whole, 0.0f,
       texel_box{{8, 4}, {24, 16}}},
      {"cut to the box asked about", with_texels({32, 24}, {{9, 13}}), texel_box{{10, 0}, {32, 14}}, 0.0f,
       texel_box{{10, 12}, {12, 14}}},
      {"a texel within reach of the box, outside it", with_texels({32, 24}, {{9, 13}}), texel_box{{16, 12}, {32, 24}},
       5.0f, texel_box{{16, 12}, {17, 21}}},
      {"a texel out of reach", with_texels({32, 24}, {{9, 13}}), texel_box{{20, 0}, {32, 24}}, 4.0f, std::nullopt},
      {"all clear", with_texels({32, 24}, {}), whole, 8.0f, std::nullopt},
      {"an edge cell stands for what lies beyond the edge", with_texels({32, 24}, {{0, 23}}),
       texel_box{{-3, -3}, {35, 27}}, 0.0f, texel_box{{-3, 20}, {4, 27}}},
      {"a side that is no multiple of the cell", with_texels({30, 22}, {{29, 21}}), texel_box{{0, 0}, {30, 22}}, 0.0f,
       texel_box{{28, 20}, {30, 22}}},
  };
  for (const auto& c : cases) {
    const auto shown = texture_coverage(c.image).shown_within(c.box, c.reach);
    // This stops the test when only one side has a box, so past the next line both can be read.
    ASSERT_EQ(shown.has_value(), c.shown.has_value()) << c.what;
    if (!shown) continue;
    EXPECT_EQ(shown->min, c.shown->min) << c.what;
    EXPECT_EQ(shown->max, c.shown->max) << c.what;
  }
}

// A default-built coverage has no picture behind it. It must answer with the box as given, neither
// cut, grown by the reach nor clamped at 0, or quads with unknown textures would lose visible
// parts.
TEST(texture_coverage, knowing_nothing_keeps_the_whole_box) {
  const texel_box box{{-2, 3}, {40, 17}};
  const auto shown = texture_coverage().shown_within(box, 1.0f);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->min, box.min);
  EXPECT_EQ(shown->max, box.max);
}

}  // namespace
}  // namespace engine::render
