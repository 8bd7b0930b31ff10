/*
 * Takes a renderer that draws nothing through whole frames, texture handling, quality settings and
 * calls in the wrong order. The log is part of the result: the tests that read it first call
 * take_log_lines to drop what was logged before them. Within a frame the scene comes before the
 * UI, and a frame has to be begun before it can be ended.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/null_renderer.h"

namespace engine::render {
namespace {

scene_draw_list busy_scene() {
  scene_draw_list scene;
  // With 301 meshes and a line in each frame, a count of zero mesh draw calls can't come from an
  // empty scene.
  for (int i = 0; i < 300; ++i) scene.meshes.push_back({mesh_kind::cylinder, glm::mat4(1.0f), glm::vec4(1.0f), {}});
  scene.meshes.push_back({mesh_kind::wrapped_candy, glm::mat4(1.0f), glm::vec4(1.0f), {}});
  scene.lines.push_back({{0, 0, 0}, {1, 1, 1}, 0.05f, glm::vec4(1.0f)});
  return scene;
}

TEST(null_renderer, accepts_a_full_frame_and_draws_nothing) {
  set_log_echo(false);
  take_log_lines();
  null_renderer r;
  EXPECT_FALSE(r.draws());
  const texture_id picture = r.create_texture(rgba_image(4, 4), texture_use::scaled);
  EXPECT_TRUE(picture);
  ui_quad textured;
  textured.max = {10, 10};
  textured.texture = picture;
  const std::vector<ui_quad> quads = {textured, ui_quad()};
  for (int frame = 0; frame < 3; ++frame) {
    r.begin_frame(glm::ivec2{540, 960}, {0, 0, 0, 1});
    r.draw_scene(busy_scene());
    r.draw_ui(quads);
    // A second UI call in the same frame is in order, as the empty log at the end confirms.
    r.draw_ui(quads);
    EXPECT_FALSE(r.capture());
    r.end_frame();
  }
  EXPECT_EQ(r.frames_ended(), 3u);
  EXPECT_EQ(r.last_frame_stats().mesh_draw_calls, 0);
  r.destroy_texture(picture);
  EXPECT_EQ(r.live_textures(), 0u);
  EXPECT_TRUE(take_log_lines().empty());
}

TEST(null_renderer, textures_are_distinct_and_an_empty_picture_makes_none) {
  null_renderer r;
  const texture_id a = r.create_texture(rgba_image(1, 1), texture_use::scaled), b = r.create_texture(rgba_image(1, 1), texture_use::scaled);
  EXPECT_NE(a, b);
  EXPECT_FALSE(r.create_texture(rgba_image(), texture_use::scaled));
  r.destroy_texture(texture_id{999});
  EXPECT_EQ(r.live_textures(), 2u);
}

TEST(null_renderer, quality_levels_are_clamped_to_the_three_presets) {
  null_renderer r;
  for (auto [asked, got] : {std::pair{0, 0}, {1, 1}, {2, 2}, {5, 2}, {-1, 0}}) {
    r.set_quality(asked);
    EXPECT_EQ(r.quality(), got) << asked;
  }
}

TEST(frame_order, a_call_out_of_order_is_logged_once_and_ignored) {
  set_log_echo(false);
  take_log_lines();
  null_renderer r;
  r.end_frame();  // no frame begun
  r.draw_ui({});
  EXPECT_EQ(r.frames_ended(), 0u);
  r.begin_frame(glm::ivec2{10, 10}, {});
  r.draw_ui({});
  r.draw_scene({});  // the 3D pass comes before the UI
  r.end_frame();
  EXPECT_EQ(r.frames_ended(), 1u);
  const auto lines = take_log_lines();
  // Three calls above are out of order but two lines are expected: draw_ui before begin_frame adds
  // none after the one for end_frame.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].text.find("end_frame"), std::string::npos);
  EXPECT_NE(lines[1].text.find("draw_scene"), std::string::npos);
}

}  // namespace
}  // namespace engine::render
