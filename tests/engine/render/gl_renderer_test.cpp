// The GL renderer's pictures: known colours at known pixels for tiny
// scenes, at every quality level.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <tuple>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_shapes.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/text_cache.h"
#include "gl_fixture.h"
#include "tests/engine/prefs/temp_folder.h"

namespace engine::render {
namespace {

using render_test::gl_test;
using render_test::looks_like;
using render_test::screen;

constexpr glm::u8vec4 blue{0, 0, 255, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255};

// The camera 5 units back on +z looking at the origin.
scene_draw_list looking_at_origin() {
  scene_draw_list scene;
  scene.camera.position = {0, 0, 5};
  scene.camera.vertical_fov_degrees = 60.0f;
  return scene;
}

mesh_instance glowing(mesh_kind kind, glm::mat4 model, glm::vec4 colour) {
  return {kind, model, colour, {32.0f, 1.0f}};
}

mesh_instance lit(mesh_kind kind, glm::mat4 model, glm::vec4 colour = glm::vec4(1.0f), float shininess = 32.0f) {
  return {kind, model, colour, {shininess, 0.0f}};
}

ui_quad quad(glm::vec2 min, glm::vec2 max, glm::vec4 colour, texture_id texture = {}, uv_rect uv = {}) {
  ui_quad q;
  q.min = min;
  q.max = max;
  q.colour = colour;
  q.texture = texture;
  q.uv = uv;
  return q;
}

glm::mat4 scaled(float s) { return glm::scale(glm::mat4(1.0f), glm::vec3(s)); }

// A picture pixel, from the screen position (y up) the UI uses.
glm::u8vec4 at_screen(const rgba_image& shot, int x, int y_up) { return shot.pixel(x, shot.height - 1 - y_up); }

// Each quality level, and the highest with the multisampling it has on a
// GPU (left out in software unless asked for).
class gl_quality : public gl_test, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(gl_quality, tiny_scene_has_its_colours_at_known_pixels) {
  const auto [level, multisample] = GetParam();
  use_renderer({.multisample_in_software = multisample});
  ASSERT_TRUE(gl_);
  gl_->set_quality(level);
  auto scene = looking_at_origin();
  scene.meshes.push_back(glowing(mesh_kind::box, glm::mat4(1.0f), {1, 0, 0, 1}));
  const ui_quad corner = quad({0, 0}, {20, 20}, {0, 1, 0, 1});
  const rgba_image shot = draw(&scene, {&corner, 1});
  ASSERT_EQ(shot.width, screen.x);
  ASSERT_EQ(shot.height, screen.y);
  EXPECT_TRUE(looks_like(shot.pixel(54, 96), red)) << "the box, in the middle";
  EXPECT_TRUE(looks_like(shot.pixel(54, 60), blue)) << "clear colour above the box";
  EXPECT_TRUE(looks_like(shot.pixel(90, 96), blue)) << "clear colour beside the box";
  EXPECT_TRUE(looks_like(at_screen(shot, 10, 10), green)) << "the quad, at the bottom-left";
  EXPECT_TRUE(looks_like(at_screen(shot, 10, 181), blue)) << "nothing at the top-left";
  EXPECT_EQ(gl_->last_frame_stats().mesh_instances, 1);
}

INSTANTIATE_TEST_SUITE_P(levels, gl_quality,
                         ::testing::Values(std::tuple{0, false}, std::tuple{1, false}, std::tuple{2, false},
                                           std::tuple{2, true}),
                         [](const auto& info) {
                           return "level_" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_multisampled" : "");
                         });

TEST_F(gl_test, light_falls_from_where_it_points_and_ambient_keeps_the_far_side_visible) {
  auto scene = looking_at_origin();
  scene.light = {{-1, 0, 0}, {1, 1, 1}, 0.8f, {0.3f, 0.3f, 0.3f}};
  scene.meshes.push_back(lit(mesh_kind::sphere, scaled(2.0f)));
  for (int level : {0, 2}) {
    gl_->set_quality(level);
    const rgba_image shot = draw(&scene);
    const auto lit = shot.pixel(54 + 25, 96), dark = shot.pixel(54 - 25, 96);
    EXPECT_GT(int(lit.r), int(dark.r) + 80) << "quality " << level;
    EXPECT_GT(int(dark.r), 40) << "quality " << level;
    EXPECT_EQ(dark.r, dark.b) << "white stays grey in white light";
  }
}

TEST_F(gl_test, highlights_appear_from_quality_one_and_apply_at_once) {
  auto scene = looking_at_origin();
  scene.light = {{0, 0, -1}, {1, 1, 1}, 0.8f, {0.35f, 0.35f, 0.35f}};
  scene.meshes.push_back(lit(mesh_kind::sphere, scaled(2.0f), {0.5f, 0.5f, 0.5f, 1.0f}, 16.0f));
  auto brightest = [&](int level) {
    gl_->set_quality(level);
    const rgba_image shot = draw(&scene);
    int most = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) most = std::max(most, int(shot.pixel(x, y).g));
    return most;
  };
  // Diffuse alone tops out at 0.5 x (0.35 + 0.8) of full scale.
  EXPECT_LT(brightest(0), 155);
  EXPECT_GT(brightest(1), 190);
  EXPECT_GT(brightest(2), 190);
  EXPECT_LT(brightest(0), 155) << "going back down applies too";
}

TEST_F(gl_test, meshes_of_a_kind_and_size_share_one_draw) {
  auto scene = looking_at_origin();
  for (int i = 0; i < 300; ++i) {
    const glm::vec3 at(float(i % 20) * 0.1f - 1.0f, -1.0f, -float(i / 20) * 0.1f);
    scene.meshes.push_back(
        lit(mesh_kind::cylinder, glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(0.35f, 0.06f, 0.35f))));
  }
  for (int i = 0; i < 5; ++i) scene.meshes.push_back(lit(mesh_kind::wrapped_candy, scaled(0.5f)));
  scene.meshes.push_back(lit(mesh_kind::cup, scaled(0.5f)));
  draw(&scene);
  const auto stats = gl_->last_frame_stats();
  EXPECT_EQ(stats.mesh_draw_calls, 3);
  EXPECT_EQ(stats.mesh_instances, 306);
  EXPECT_TRUE(take_log_lines().empty()) << "no GL errors";
}

// What the camera cannot see is not drawn, but still casts its shadow into
// view; a body half in view is drawn.
TEST_F(gl_test, meshes_out_of_view_are_left_out_but_cast_shadows) {
  use_renderer({.full_look_in_software = true});  // with the shadow map
  struct place_case {
    const char* name;
    glm::vec3 at;
    bool drawn;
  };
  // The camera at z = 5 looks down -z with a 60 degree view: at depth five
  // it sees about 3.2 across and 5.8 up.
  const place_case places[] = {
      {"in the middle", {0.0f, 0.0f, 0.0f}, true},      {"behind the camera", {0.0f, 0.0f, 8.0f}, false},
      {"far to the left", {-20.0f, 0.0f, 0.0f}, false},  {"above the view", {0.0f, 12.0f, 0.0f}, false},
      {"past the far plane", {0.0f, 0.0f, -200.0f}, false}, {"half over the edge", {-1.7f, 0.0f, 0.0f}, true},
  };
  for (const auto& p : places) {
    auto scene = looking_at_origin();
    scene.meshes.push_back(lit(mesh_kind::box, glm::translate(glm::mat4(1.0f), p.at)));
    draw(&scene);
    const auto stats = gl_->last_frame_stats();
    EXPECT_EQ(stats.mesh_instances, p.drawn ? 1 : 0) << p.name;
    EXPECT_EQ(stats.shadow_draw_calls, 1) << p.name;
  }
}

// A shape seen small is drawn with fewer triangles; how small counts in the
// 3D picture's pixels, so a quality with a smaller picture goes coarser
// sooner. The test screen is 192 pixels high with a 60 degree view: a
// length of one at depth five covers about 33 pixels at full resolution.
TEST_F(gl_test, shapes_seen_small_are_drawn_with_fewer_triangles) {
  struct level_case {
    int quality;
    float size;
    mesh_detail detail;
  };
  const level_case cases[] = {
      {2, 3.0f, mesh_detail::full},    {2, 2.0f, mesh_detail::reduced}, {2, 0.5f, mesh_detail::coarse},
      {0, 3.0f, mesh_detail::reduced}, {0, 0.9f, mesh_detail::coarse},
  };
  for (const auto& c : cases) {
    gl_->set_quality(c.quality);
    auto scene = looking_at_origin();
    scene.meshes.push_back(lit(mesh_kind::sphere, scaled(c.size)));
    draw(&scene);
    EXPECT_EQ(gl_->last_frame_stats().triangles, build_mesh(mesh_kind::sphere, c.detail).triangles())
        << "quality " << c.quality << ", size " << c.size;
  }
  // One draw per kind and level in a frame; the box has one level.
  gl_->set_quality(2);
  auto scene = looking_at_origin();
  for (float size : {3.0f, 0.5f, 0.4f}) {
    scene.meshes.push_back(lit(mesh_kind::sphere, scaled(size)));
    scene.meshes.push_back(lit(mesh_kind::box, scaled(size)));
  }
  const rgba_image shot = draw(&scene);
  EXPECT_EQ(gl_->last_frame_stats().mesh_draw_calls, 3);
  EXPECT_FALSE(looks_like(shot.pixel(54, 96), blue)) << "the large sphere covers the middle";
}

// Sprites drawn small are smoothed from their mipmaps; pictures made for
// the screen (text) have none and are meant to be drawn at their size.
TEST_F(gl_test, only_scaled_textures_are_smoothed_when_drawn_small) {
  // Stripes three texels wide: drawn at an eighth of their size without
  // mipmaps, some pixels land inside one stripe and show it pure.
  rgba_image stripes(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const std::uint8_t v = (x / 3) % 2 ? 255 : 0;
      auto* p = stripes.at(x, y);
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  owned_texture scaled_stripes(*gl_, gl_->create_texture(stripes, texture_use::scaled));
  owned_texture exact_stripes(*gl_, gl_->create_texture(stripes, texture_use::pixel_exact));
  const std::vector<ui_quad> quads = {quad({0, 0}, {8, 8}, glm::vec4(1.0f), scaled_stripes.get()),
                                      quad({20, 0}, {28, 8}, glm::vec4(1.0f), exact_stripes.get())};
  const rgba_image shot = draw(nullptr, quads, {0, 0, 0, 1});
  int scaled_far_from_grey = 0, exact_far_from_grey = 0;
  for (int x = 0; x < 8; ++x) {
    if (std::abs(int(at_screen(shot, x, 4).r) - 128) > 48) ++scaled_far_from_grey;
    if (std::abs(int(at_screen(shot, 20 + x, 4).r) - 128) > 48) ++exact_far_from_grey;
  }
  EXPECT_EQ(scaled_far_from_grey, 0);
  EXPECT_GT(exact_far_from_grey, 0);
}

// A label placed between pixels by its layout still shows its glyphs'
// pixels as they were drawn; a sprite there is blended as before.
TEST_F(gl_test, pictures_made_for_the_screen_stay_sharp_between_pixels) {
  // Columns one texel wide, alternately black and white.
  rgba_image columns(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      auto* p = columns.at(x, y);
      p[0] = p[1] = p[2] = x % 2 ? 255 : 0;
      p[3] = 255;
    }
  owned_texture exact(*gl_, gl_->create_texture(columns, texture_use::pixel_exact));
  owned_texture scaled(*gl_, gl_->create_texture(columns, texture_use::scaled));
  const std::vector<ui_quad> quads = {quad({10.5f, 20.4f}, {26.5f, 28.4f}, glm::vec4(1.0f), exact.get()),
                                      quad({40.5f, 20.4f}, {56.5f, 28.4f}, glm::vec4(1.0f), scaled.get())};
  const rgba_image shot = draw(nullptr, quads, {1, 0, 0, 1});
  int exact_pure = 0, exact_columns = 0, scaled_grey = 0;
  for (int x = 0; x < 16; ++x) {
    const glm::u8vec4 e = at_screen(shot, 11 + x, 24);
    if (looks_like(e, {0, 0, 0, 255}) || looks_like(e, {255, 255, 255, 255})) ++exact_pure;
    if (looks_like(e, x % 2 ? glm::u8vec4{255, 255, 255, 255} : glm::u8vec4{0, 0, 0, 255})) ++exact_columns;
    if (std::abs(int(at_screen(shot, 41 + x, 24).r) - 128) < 48) ++scaled_grey;
  }
  EXPECT_EQ(exact_pure, 16) << "every pixel of the label is one of its texels";
  // Moved onto whole pixels by under half a pixel: 10.5 rounds up to 11.
  EXPECT_EQ(exact_columns, 16) << "in their order, from the rounded corner";
  EXPECT_GT(scaled_grey, 8) << "a scaled picture between pixels is blended";
  EXPECT_TRUE(looks_like(at_screen(shot, 10, 24), {255, 0, 0, 255})) << "nothing left of the label";
}

TEST_F(gl_test, a_line_crosses_the_view_at_its_height) {
  auto scene = looking_at_origin();
  scene.lines.push_back({{-3, -1, 0}, {3, -1, 0}, 0.2f, {1, 1, 0, 1}});
  const rgba_image shot = draw(&scene);
  // y = -1 at distance 5 with a 60 degree view: 0.346 of the half-height
  // below the middle, row 129.
  EXPECT_TRUE(looks_like(shot.pixel(30, 129), {255, 255, 0, 255}));
  EXPECT_TRUE(looks_like(shot.pixel(30, 110), blue));
  EXPECT_EQ(gl_->last_frame_stats().triangles, 2);
}

TEST_F(gl_test, ui_quads_stack_in_order_blend_and_rotate) {
  std::vector<ui_quad> quads = {
      quad({0, 0}, {50, 50}, {1, 0, 0, 1}),
      quad({25, 0}, {50, 50}, {0, 1, 0, 1}),  // over the red's right half
      quad({60, 0}, {100, 40}, {1, 1, 1, 0.5f}),
      quad({24, 145}, {84, 155}, {1, 0, 0, 1}),  // 60x10, turned upright about its centre (54, 150)
  };
  quads.back().rotation_degrees = 90.0f;
  const rgba_image shot = draw(nullptr, quads);
  EXPECT_TRUE(looks_like(at_screen(shot, 10, 25), red));
  EXPECT_TRUE(looks_like(at_screen(shot, 40, 25), green));
  EXPECT_TRUE(looks_like(at_screen(shot, 80, 20), {128, 128, 255, 255})) << "half white over blue";
  EXPECT_TRUE(looks_like(at_screen(shot, 54, 175), red)) << "the turned bar reaches up";
  EXPECT_TRUE(looks_like(at_screen(shot, 30, 150), blue)) << "and no longer sideways";
  EXPECT_EQ(gl_->last_frame_stats().ui_draw_calls, 1) << "untextured quads share one draw";
}

// The rows an opaque bar will hide are left out of the 3D pass. Shown by
// promising a bar and then drawing none: its rows keep the clear colour.
TEST_F(gl_test, the_3d_pass_leaves_out_the_rows_an_opaque_bar_will_hide) {
  auto scene = looking_at_origin();
  scene.background = backdrop_gradient{{1, 1, 0}, {1, 1, 0}};
  constexpr glm::u8vec4 yellow{255, 255, 0, 255};
  owned_texture picture(*gl_, gl_->create_texture(rgba_image(4, 4), texture_use::scaled));
  const glm::vec2 wide(float(screen.x), 40.0f);
  const std::vector<ui_quad> promised = {
      quad({0, 0}, wide, {0, 0, 1, 1}),                          // opaque, at the bottom: hides rows 0..39
      quad({0, 40}, glm::vec2(wide.x, 50.5f), {0, 0, 1, 1}),     // joins it, row 50 partly
      quad({0, 152}, glm::vec2(wide.x, 192), {0, 0, 1, 0.9f}),  // at the top, but lets the 3D through
      quad({0, 100}, glm::vec2(wide.x, 110), {0, 0, 1, 1}),      // opaque, but amid the picture
      quad({-5, 110}, glm::vec2(wide.x + 5, 120), {1, 1, 1, 1}, picture.get()),  // textured
  };
  for (int level : {lowest_quality, highest_quality}) {
    gl_->set_quality(level);
    gl_->begin_frame(screen, {0, 0, 0, 1});
    gl_->draw_scene(scene, promised);
    gl_->draw_ui({});
    const auto shot = gl_->capture();
    gl_->end_frame();
    ASSERT_TRUE(shot);
    const std::string at = "level " + std::to_string(level);
    EXPECT_TRUE(looks_like(at_screen(*shot, 50, 5), {0, 0, 0, 255})) << at << ": under the bottom bar";
    EXPECT_TRUE(looks_like(at_screen(*shot, 50, 49), {0, 0, 0, 255})) << at << ": under the bar that joins it";
    EXPECT_TRUE(looks_like(at_screen(*shot, 50, 50), yellow)) << at << ": a row partly hidden";
    EXPECT_TRUE(looks_like(at_screen(*shot, 50, 105), yellow)) << at << ": a bar amid the picture";
    EXPECT_TRUE(looks_like(at_screen(*shot, 50, 115), yellow)) << at << ": a textured bar";
    EXPECT_TRUE(looks_like(at_screen(*shot, 50, 190), yellow)) << at << ": a see-through bar";
  }
  gl_->set_quality(highest_quality);
}

TEST_F(gl_test, sprites_show_their_part_of_the_atlas_the_right_way_up) {
  // A 2x2 atlas: red, green on the top row; blue, white below.
  rgba_image four(2, 2);
  const glm::u8vec4 colours[] = {red, green, blue, {255, 255, 255, 255}};
  for (int i = 0; i < 4; ++i) std::copy(&colours[i][0], &colours[i][0] + 4, four.at(i % 2, i / 2));
  auto atlas = sprite_atlas::from_parts(
      "test", four, R"({"red": {"x": 0, "y": 0, "w": 1, "h": 1}, "white": {"x": 1, "y": 1, "w": 1, "h": 1}})");
  ASSERT_TRUE(atlas);
  ASSERT_TRUE(atlas->upload(*gl_));
  const auto red_sprite = atlas->sprite("red"), white_sprite = atlas->sprite("white");
  const std::vector<ui_quad> quads = {
      quad({0, 100}, {40, 140}, glm::vec4(1.0f), atlas->texture()),
      quad({50, 0}, {70, 20}, glm::vec4(1.0f), red_sprite->texture, red_sprite->uv),
      quad({80, 0}, {100, 20}, {0, 1, 0, 1}, white_sprite->texture, white_sprite->uv),
      quad({50, 50}, {70, 70}, {0, 0, 1, 1}),  // plain, amid the atlas's quads
  };
  const rgba_image shot = draw(nullptr, quads, {0, 0, 0, 1});
  EXPECT_TRUE(looks_like(at_screen(shot, 2, 137), red)) << "top-left of the whole atlas";
  EXPECT_TRUE(looks_like(at_screen(shot, 37, 137), green));
  EXPECT_TRUE(looks_like(at_screen(shot, 2, 102), blue));
  // Filtering lets a little of the neighbouring sprite in at a 1-pixel
  // sprite's edge; the atlas tool pads real sprites.
  EXPECT_TRUE(looks_like(at_screen(shot, 60, 10), red, 8)) << "the red sprite";
  EXPECT_TRUE(looks_like(at_screen(shot, 90, 10), green)) << "white sprite tinted green";
  EXPECT_TRUE(looks_like(at_screen(shot, 60, 60), blue)) << "a plain quad shows no texture";
  EXPECT_EQ(gl_->last_frame_stats().ui_draw_calls, 2) << "one atlas, one draw, and the plain quad after it";
}

TEST_F(gl_test, text_labels_draw_through_the_cache) {
  text_rasterizer fonts;
  if (!fonts.can_render(24)) GTEST_SKIP() << "the game's font is not installed";
  text_cache cache(*gl_, fonts);
  const text_texture label = cache.get("景品", {40, 0, h_align::left, 1.0f, glm::vec4(1.0f)});
  ASSERT_TRUE(label.texture);
  const ui_quad text = quad({10, 50}, glm::vec2(10, 50) + glm::vec2(label.size), {1, 1, 0, 1}, label.texture);
  const rgba_image shot = draw(nullptr, {&text, 1}, {0, 0, 0, 1});
  int yellow = 0, other = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const auto p = shot.pixel(x, y);
      if (p.r > 200 && p.g > 200 && p.b < 40) ++yellow;
      if (p.b > 40) ++other;
    }
  EXPECT_GT(yellow, 100);
  EXPECT_EQ(other, 0) << "white text tinted yellow has no blue";
}

TEST_F(gl_test, a_screenshot_written_as_png_reads_back_the_same) {
  auto scene = looking_at_origin();
  scene.meshes.push_back(lit(mesh_kind::rounded_bar, glm::mat4(1.0f), {0.8f, 0.4f, 0.1f, 1}));
  const rgba_image shot = draw(&scene);
  prefs_test::temp_folder folder;
  ASSERT_TRUE(write_png(folder.path() / "shot.png", shot));
  const auto back = read_image_file(folder.path() / "shot.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, shot.width);
  EXPECT_EQ(back->pixels, shot.pixels);
}

TEST_F(gl_test, window_is_the_portrait_pelmo_window_and_reports_events) {
  EXPECT_STREQ(SDL_GetWindowTitle(window_->native()), "Pelmo");
  EXPECT_EQ(window_->video_driver(), "offscreen");
  EXPECT_EQ(window_->drawable_size(), screen);
  window_->poll_events();
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 12;
  press.button.y = 34;
  SDL_PushEvent(&press);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  const auto events = window_->poll_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, input_kind::pointer_down);
  EXPECT_EQ(events[0].position, glm::vec2(12, 34));
  EXPECT_EQ(events[1].kind, input_kind::quit);
}

TEST_F(gl_test, textures_it_cannot_make_are_refused_not_faked) {
  EXPECT_FALSE(gl_->create_texture(rgba_image(), texture_use::scaled));
  gl_->destroy_texture(texture_id{12345});  // unknown: ignored
  const ui_quad unknown = quad({0, 0}, {10, 10}, {1, 0, 0, 1}, texture_id{12345});
  EXPECT_TRUE(looks_like(draw(nullptr, {&unknown, 1}).pixel(5, screen.y - 5), red)) << "drawn as plain colour";
}

}  // namespace
}  // namespace engine::render
