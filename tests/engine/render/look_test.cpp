// Generated models and the look of the 3D pass: the model file's checks,
// models in their own colours, see-through glass, shadows at every
// quality level and the backdrop.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/model_file.h"
#include "gl_fixture.h"

namespace engine::render {
namespace {

using render_test::gl_test;
using render_test::looks_like;

// A flat square one unit across in the x-y plane, facing +z: its left half
// `left`, its right half `right` (three columns of vertices, two quads).
mesh_data two_coloured_square(glm::u8vec4 left, glm::u8vec4 right) {
  mesh_data m;
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 2; ++row) {
      const float x = column < 2 ? -0.5f + 0.5f * float(column) : 0.5f * float(column - 2);
      mesh_vertex v{{x, row ? 0.5f : -0.5f, 0.0f}, {0, 0, 1}};
      v.colour = column < 2 ? left : right;
      m.vertices.push_back(v);
    }
  // Columns 0-1 are the left quad, 2-3 the right.
  for (std::uint32_t c : {0u, 4u}) m.indices.insert(m.indices.end(), {c, c + 2, c + 3, c, c + 3, c + 1});
  return m;
}

model_data square_model() { return {{two_coloured_square({255, 0, 0, 255}, {0, 0, 255, 255})}}; }

TEST(model_file, round_trips_every_level_and_field) {
  model_data model = square_model();
  model.levels.push_back(two_coloured_square({1, 2, 3, 4}, {5, 6, 7, 8}));
  model.levels[1].vertices[3].surface = {9, 10, 0, 0};
  std::string why;
  const auto bytes = encode_model(model);
  const auto back = decode_model(bytes, why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->levels.size(), 2u);
  for (std::size_t l = 0; l < 2; ++l) {
    EXPECT_EQ(back->levels[l].indices, model.levels[l].indices);
    ASSERT_EQ(back->levels[l].vertices.size(), model.levels[l].vertices.size());
    EXPECT_EQ(std::memcmp(back->levels[l].vertices.data(), model.levels[l].vertices.data(),
                          model.levels[l].vertices.size() * sizeof(mesh_vertex)),
              0);
  }
}

TEST(model_file, refuses_damaged_files_with_a_reason) {
  const auto good = encode_model(square_model());
  const auto u32_at = [](std::vector<std::byte> b, std::size_t at, std::uint32_t v) {
    std::memcpy(b.data() + at, &v, sizeof v);
    return b;
  };
  // Header: magic 0-3, version 4-7, levels 8-11; level: vertices 12-15,
  // indices 16-19, then 8 vertices of 32 bytes, then the indices.
  const std::size_t first_index = 20 + 8 * 32;
  auto not_a_number = good;
  const float nan = std::nanf("");
  std::memcpy(not_a_number.data() + 20, &nan, sizeof nan);
  auto trailing = good;
  trailing.push_back(std::byte{0});
  const struct {
    const char* what;
    std::vector<std::byte> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a model file"},
      {"wrong magic", u32_at(good, 0, 0x4c444d51), "not a model file"},
      {"later version", u32_at(good, 4, 2), "version is 2"},
      {"no levels", u32_at(good, 8, 0), "0 levels"},
      {"four levels", u32_at(good, 8, 4), "4 levels"},
      {"huge vertex count", u32_at(good, 12, max_model_vertices + 1), "vertices"},
      {"indices not in threes", u32_at(good, 16, 11), "indices"},
      {"index past the vertices", u32_at(good, first_index, 8), "index past"},
      {"cut short", std::vector<std::byte>(good.begin(), good.end() - 4), "ends inside"},
      {"bytes after the end", trailing, "after its last level"},
      {"a position that is not a number", not_a_number, "not a number"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(decode_model(c.bytes, why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

scene_draw_list from_front() {
  scene_draw_list scene;
  scene.camera.position = {0, 0, 5};
  scene.camera.vertical_fov_degrees = 60.0f;
  return scene;
}

TEST_F(gl_test, a_model_is_drawn_in_its_own_colours_at_its_own_size) {
  const model_id id = gl_->add_model(square_model());
  ASSERT_NE(id, 0u);
  auto scene = from_front();
  mesh_instance m{mesh_kind::sphere, glm::mat4(1.0f), glm::vec4(1.0f), {32.0f, 1.0f}};
  m.model_mesh = id;
  scene.meshes.push_back(m);
  const rgba_image shot = draw(&scene);
  // One unit at distance 5 with a 60 degree view: 0.087 of the height, 33
  // pixels of 192; its halves left and right of the middle column 54.
  EXPECT_TRUE(looks_like(shot.pixel(45, 96), {255, 0, 0, 255})) << "the left half, red";
  EXPECT_TRUE(looks_like(shot.pixel(63, 96), {0, 0, 255, 255})) << "the right half, blue";
  EXPECT_TRUE(looks_like(shot.pixel(54, 75), {0, 0, 255, 255})) << "clear colour above: not a unit sphere's size";
  EXPECT_TRUE(looks_like(shot.pixel(54, 118), {0, 0, 255, 255})) << "and below";
}

// A model's levels change at its own sizes: full from 128 pixels, reduced
// from 48, coarse below (a unit at distance 5 is about 33 pixels here).
TEST_F(gl_test, a_model_seen_smaller_is_drawn_from_a_coarser_level) {
  mesh_data one_triangle = two_coloured_square({255, 0, 0, 255}, {0, 0, 255, 255});
  one_triangle.indices.resize(3);
  mesh_data two_triangles = two_coloured_square({255, 0, 0, 255}, {0, 0, 255, 255});
  two_triangles.indices.resize(6);
  const model_data levels{{two_coloured_square({255, 0, 0, 255}, {0, 0, 255, 255}), two_triangles, one_triangle}};
  const model_id id = gl_->add_model(levels);
  struct size_case {
    int quality;
    float size;
    int triangles;
  };
  const size_case cases[] = {{2, 4.5f, 4}, {2, 2.0f, 2}, {2, 1.0f, 1}, {0, 4.5f, 2}, {0, 2.5f, 1}};
  for (const auto& c : cases) {
    gl_->set_quality(c.quality);
    auto scene = from_front();
    mesh_instance m{mesh_kind::sphere, glm::scale(glm::mat4(1.0f), glm::vec3(c.size)), glm::vec4(1.0f), {32.0f, 1.0f}};
    m.model_mesh = id;
    m.shadow = shadow_kind::none;
    scene.meshes.push_back(m);
    draw(&scene);
    EXPECT_EQ(gl_->last_frame_stats().triangles, c.triangles) << "quality " << c.quality << ", size " << c.size;
  }
}

TEST_F(gl_test, glass_shows_what_is_behind_it_tinted) {
  auto scene = from_front();
  scene.meshes.push_back({mesh_kind::box, glm::translate(glm::mat4(1.0f), {0, 0, -1}), {1, 0, 0, 1}, {32.0f, 1.0f}});
  const auto glass = [&](float alpha) {
    auto s = scene;
    s.meshes.push_back({mesh_kind::box, glm::scale(glm::mat4(1.0f), glm::vec3(0.6f)), {1, 1, 1, alpha}, {32.0f, 1.0f}});
    return draw(&s).pixel(54, 96);
  };
  const glm::u8vec4 opaque = glass(1.0f), clear = glass(0.2f);
  EXPECT_TRUE(looks_like(opaque, {255, 255, 255, 255})) << "opaque white hides the red box";
  EXPECT_GT(int(clear.r), int(clear.g) + 60) << "the red box shows through the glass";
  EXPECT_GT(int(clear.g), 20) << "tinted by the glass";
}

// A white floor 8 units wide seen from 6 units above, lit along
// `light`, casting no shadow: 28 pixels a unit, its middle at (54, 96).
scene_draw_list floor_seen_from_above(glm::vec3 light) {
  scene_draw_list scene;
  scene.camera.position = {0, 6, 0};
  scene.camera.rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
  scene.light.direction = light;
  scene.light.intensity = 1.0f;
  scene.light.ambient = glm::vec3(0.2f);
  mesh_instance floor{mesh_kind::box, glm::scale(glm::translate(glm::mat4(1.0f), {0, -0.05f, 0}), {8, 0.1f, 8}),
                      glm::vec4(1.0f), {8.0f, 0.0f}};
  floor.shadow = shadow_kind::none;
  scene.meshes = {floor};
  return scene;
}

// A floor seen from above and a block standing on it, lit from the upper
// left: at every level the floor is darker beside the block than far away
// (the shadow map's shadow at level 2 on a GPU, the contact shadow below it
// and at every level of a software rasteriser's presets).
TEST_F(gl_test, a_body_darkens_the_floor_beside_it_at_every_level) {
  for (const bool full_look : {false, true}) {
    use_renderer({.full_look_in_software = full_look});
    const bool shadow_map_at_2 = !gl_->software() || full_look;
    for (int level = 0; level <= 2; ++level) {
      gl_->set_quality(level);
      scene_draw_list scene = floor_seen_from_above({1, -1, 0});
      mesh_instance block{mesh_kind::box, glm::scale(glm::translate(glm::mat4(1.0f), {0, 0.25f, 0}), glm::vec3(0.5f)),
                          glm::vec4(1.0f), {8.0f, 0.0f}};
      block.shadow = shadow_kind::contact;
      scene.meshes.push_back(block);
      const rgba_image shot = draw(&scene);
      // 6 units up with a 60 degree view: 192 pixels cover 6.9 units, 28 a unit.
      // The block covers columns 47 to 61; just beside it on the side the
      // light goes to, and far away on the same row.
      const int beside = int(shot.pixel(62, 96).r), far = int(shot.pixel(100, 96).r);
      EXPECT_LT(beside + 25, far) << "level " << level << ": beside " << beside << ", far " << far;
      if (level == 2 && shadow_map_at_2) {
        EXPECT_GT(gl_->last_frame_stats().shadow_draw_calls, 0);
      } else {
        EXPECT_EQ(gl_->last_frame_stats().contact_shadows, 1) << "level " << level;
        EXPECT_EQ(gl_->last_frame_stats().shadow_draw_calls, 0) << "level " << level;
      }
    }
  }
  gl_->set_quality(2);
}

// A coin's soft patch is as wide as the coin, whichever way it has spun
// about its own axis: spun by 45 degrees, its turned box is 1.41 times as
// wide, and a patch sized by that box darkened the floor up to half a coin
// further out (a dark smudge round every pile in the coin bed).
TEST_F(gl_test, a_coins_contact_shadow_keeps_its_size_whichever_way_it_has_spun) {
  gl_->set_quality(1);  // contact shadows on a GPU too
  const auto floor_row = [&](float spin_degrees) {
    scene_draw_list scene = floor_seen_from_above({0, -1, 0});
    const glm::mat4 spun = glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0.05f, 0}), glm::radians(spin_degrees),
                                       glm::vec3(0, 1, 0));
    mesh_instance coin{mesh_kind::cylinder, glm::scale(spun, {1.0f, 0.1f, 1.0f}), glm::vec4(1.0f), {8.0f, 0.0f}};
    coin.shadow = shadow_kind::contact;
    scene.meshes.push_back(coin);
    const rgba_image shot = draw(&scene);
    EXPECT_EQ(gl_->last_frame_stats().contact_shadows, 1);
    // 28 pixels a unit: the coin's rim 14 pixels from the middle (column
    // 54), its patch fading out by 20; the spun box's would reach 28.
    std::vector<int> row;
    for (int x = 54 + 16; x < 54 + 34; ++x) row.push_back(int(shot.pixel(x, 96).r));
    return row;
  };
  const std::vector<int> straight = floor_row(0.0f), spun = floor_row(45.0f);
  for (std::size_t i = 0; i < straight.size(); ++i)
    EXPECT_NEAR(spun[i], straight[i], 4) << (16 + i) << " pixels from the coin's middle";
  EXPECT_LT(straight.front() + 10, straight.back()) << "the floor just beside the coin is in its shadow";
  gl_->set_quality(2);
}

TEST_F(gl_test, the_backdrop_runs_from_its_top_colour_to_its_bottom) {
  auto scene = from_front();
  scene.background = backdrop_gradient{{1, 0, 0}, {0, 1, 0}};
  const rgba_image shot = draw(&scene);
  const glm::u8vec4 top = shot.pixel(54, 2), bottom = shot.pixel(54, 189), middle = shot.pixel(54, 96);
  EXPECT_GT(int(top.r), 240);
  EXPECT_LT(int(top.g), 15);
  EXPECT_GT(int(bottom.g), 240);
  EXPECT_LT(int(bottom.r), 15);
  EXPECT_NEAR(int(middle.r), 128, 12);
}

}  // namespace
}  // namespace engine::render
