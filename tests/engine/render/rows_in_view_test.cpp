/*
 * Checks which rows of a picture are still worth drawing once UI bars cover its top or bottom.
 * Small helpers build a full-width opaque quad and spoil it in one respect, by a texture or a
 * rotation. A table then pairs lists of quads with the half-open range of rows expected, where 0
 * to 960 means that nothing was cut.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/rows_in_view.h"

namespace engine::render {
namespace {

ui_quad band(float low, float high, float alpha = 1.0f, float left = 0.0f, float right = 540.0f) {
  ui_quad q;
  q.min = {left, low};
  q.max = {right, high};
  q.colour = {0.3f, 0.2f, 0.4f, alpha};
  return q;
}

ui_quad textured(ui_quad q) {
  q.texture = texture_id{7};
  return q;
}

ui_quad turned(ui_quad q) {
  q.rotation_degrees = 180.0f;
  return q;
}

TEST(rows_in_view, opaque_full_width_bands_at_the_edges_are_cut_off) {
  const glm::ivec2 size{540, 960};
  struct {
    const char* what;
    std::vector<ui_quad> quads;
    row_range rows;
  } cases[] = {
      {"no UI", {}, {0, 960}},
      {"a banner and a top bar", {band(0, 84), band(870, 960)}, {84, 870}},
      {"bars given in any order, amid other quads", {band(300, 340, 0.5f), band(870, 960), band(0, 84)}, {84, 870}},
      {"a band that joins the banner", {band(84, 120), band(0, 84)}, {120, 960}},
      {"overlapping bands", {band(0, 84), band(60, 100)}, {100, 960}},
      {"rows partly hidden stay", {band(0, 83.5f), band(869.5f, 960)}, {83, 870}},
      {"a band amid the picture", {band(300, 400)}, {0, 960}},
      {"a gap between bands", {band(0, 84), band(90, 120)}, {84, 960}},
      {"see-through", {band(0, 84, 0.99f)}, {0, 960}},
      {"textured", {textured(band(0, 84))}, {0, 960}},
      {"turned", {turned(band(0, 84))}, {0, 960}},
      {"short of the right edge", {band(0, 84, 1.0f, 0.0f, 539.0f)}, {0, 960}},
      {"wider than the picture", {band(-10, 84, 1.0f, -20.0f, 600.0f)}, {84, 960}},
      {"the whole picture", {band(0, 960)}, {960, 960}},
      {"bands that meet", {band(0, 500), band(500, 960)}, {960, 960}},
  };
  for (const auto& c : cases) {
    // Cutting works inwards from both edges and stops at the first gap: 84 to 120 counts only
    // because 0 to 84 is covered too. Fractions keep the partly hidden row, so 83.5 gives 83 and
    // 869.5 gives 870.
    const row_range got = rows_in_view(c.quads, size);
    EXPECT_EQ(got, c.rows) << c.what << ": got [" << got.first << ", " << got.end << ")";
  }
  EXPECT_TRUE(rows_in_view(std::vector<ui_quad>{band(0, 960)}, size).empty());
}

}  // namespace
}  // namespace engine::render
