#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sprite_atlas.h"
#include "tests/engine/render/counting_renderer.h"
#include "tests/engine/prefs/temp_folder.h"

namespace engine::render {
namespace {

// A 64x32 picture: the left half red, the right half green.
rgba_image halves() {
  rgba_image image(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      auto* p = image.at(x, y);
      p[0] = x < 32 ? 255 : 0;
      p[1] = x < 32 ? 0 : 255;
      p[3] = 255;
    }
  return image;
}

void write_text(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

class atlas_files : public ::testing::Test {
 protected:
  void SetUp() override {
    set_log_echo(false);
    take_log_lines();
    ASSERT_TRUE(write_png(folder.path() / "atlas.png", halves()));
  }
  prefs_test::temp_folder folder;
};

TEST_F(atlas_files, loads_sprites_by_name_with_their_rectangles) {
  write_text(folder.path() / "atlas.json",
             R"({"1": {"x": 0, "y": 0, "w": 32, "h": 32}, "hatena": {"x": 32, "y": 8, "w": 16, "h": 24}})");
  auto atlas = sprite_atlas::load(folder.path(), "atlas");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->name(), "atlas");
  EXPECT_EQ(atlas->size(), glm::ivec2(64, 32));
  EXPECT_EQ(atlas->sprite_count(), 2u);
  EXPECT_EQ(atlas->find("hatena"), (pixel_rect{32, 8, 16, 24}));
  EXPECT_FALSE(atlas->find("2"));
  EXPECT_EQ(atlas->pixels().pixel(10, 10), glm::u8vec4(255, 0, 0, 255));

  const uv_rect uv = atlas->uv(*atlas->find("hatena"));
  EXPECT_EQ(uv.min, glm::vec2(0.5f, 0.25f));
  EXPECT_EQ(uv.max, glm::vec2(0.75f, 1.0f));
  EXPECT_TRUE(take_log_lines().empty());
}

TEST_F(atlas_files, skips_bad_entries_and_keeps_the_good_ones) {
  write_text(folder.path() / "atlas.json", R"({
    "good": {"x": 0, "y": 0, "w": 8, "h": 8},
    "outside": {"x": 60, "y": 0, "w": 8, "h": 8},
    "negative": {"x": -1, "y": 0, "w": 8, "h": 8},
    "empty": {"x": 0, "y": 0, "w": 0, "h": 8},
    "fraction": {"x": 0.5, "y": 0, "w": 8, "h": 8},
    "missing": {"x": 0, "y": 0, "w": 8},
    "text": "x"
  })");
  auto atlas = sprite_atlas::load(folder.path(), "atlas");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->sprite_count(), 1u);
  EXPECT_TRUE(atlas->find("good"));
  const auto lines = take_log_lines();
  EXPECT_EQ(lines.size(), 6u);
  for (const auto& line : lines) EXPECT_EQ(line.level, log_level::error);
}

TEST_F(atlas_files, a_missing_or_broken_file_fails_with_a_reason) {
  EXPECT_FALSE(sprite_atlas::load(folder.path(), "atlas")) << "no JSON";
  EXPECT_FALSE(sprite_atlas::load(folder.path(), "other")) << "no picture";
  write_text(folder.path() / "atlas.json", "[1, 2");
  EXPECT_FALSE(sprite_atlas::load(folder.path(), "atlas")) << "not JSON";
  // A folder where a file should be fails the same way, never by throwing.
  std::filesystem::create_directory(folder.path() / "folders.png");
  EXPECT_FALSE(sprite_atlas::load(folder.path(), "folders")) << "a folder for the picture";
  ASSERT_TRUE(write_png(folder.path() / "half.png", halves()));
  std::filesystem::create_directory(folder.path() / "half.json");
  EXPECT_FALSE(sprite_atlas::load(folder.path(), "half")) << "a folder for the JSON";
  const auto lines = take_log_lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[1].text.find("other.png"), std::string::npos) << lines[1].text;
  for (std::size_t i : {3u, 4u}) EXPECT_NE(lines[i].text.find("it is a folder"), std::string::npos) << lines[i].text;
}

TEST_F(atlas_files, upload_hands_the_picture_to_the_renderer_and_frees_it) {
  write_text(folder.path() / "atlas.json", R"({"1": {"x": 32, "y": 0, "w": 32, "h": 32}})");
  null_renderer gpu;
  {
    auto atlas = sprite_atlas::load(folder.path(), "atlas");
    ASSERT_TRUE(atlas);
    EXPECT_FALSE(atlas->sprite("1")->texture);
    ASSERT_TRUE(atlas->upload(gpu));
    EXPECT_TRUE(atlas->pixels().empty());
    const auto frame = atlas->sprite("1");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->texture, atlas->texture());
    EXPECT_EQ(frame->size, glm::vec2(32, 32));
    EXPECT_EQ(frame->uv.min, glm::vec2(0.5f, 0.0f));
    EXPECT_FALSE(atlas->sprite("2"));
    EXPECT_EQ(gpu.live_textures(), 1u);
  }
  EXPECT_EQ(gpu.live_textures(), 0u) << "the atlas's end releases its texture";
}

// The UI and the ads draw from one sheet: made once, freed with the
// library; a missing one is reported once, however often it is asked for.
TEST_F(atlas_files, a_library_loads_each_atlas_once_for_every_layer) {
  write_text(folder.path() / "atlas.json", R"({"1": {"x": 0, "y": 0, "w": 32, "h": 32}})");
  render_test::counting_renderer gpu;
  {
    atlas_library shared(gpu);
    const sprite_atlas* ui = shared.get(folder.path(), "atlas");
    const sprite_atlas* ads = shared.get(folder.path(), "atlas");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui, ads);
    EXPECT_EQ(gpu.made, 1);
    EXPECT_TRUE(ui->pixels().empty());  // handed to the renderer
    EXPECT_EQ(ui->sprite("1")->texture.value, *gpu.live.begin());
    take_log_lines();
    EXPECT_EQ(shared.get(folder.path(), "missing"), nullptr);
    EXPECT_EQ(shared.get(folder.path(), "missing"), nullptr);
    EXPECT_EQ(take_log_lines().size(), 1u);
    EXPECT_EQ(gpu.made, 1);
  }
  EXPECT_TRUE(gpu.live.empty());
}

// Drawn at about half its size, a sheet is kept at half its size; a sprite
// drawn larger gets a full-size copy of its own pixels at the next get, once,
// while the others still come from the halved sheet and no whole sheet is
// kept. Sprites keep their sizes either way.
TEST_F(atlas_files, a_sheet_is_kept_halved_and_a_sprite_drawn_larger_gets_its_own_full_size_copy) {
  write_text(folder.path() / "atlas.json",
             R"({"1": {"x": 0, "y": 0, "w": 32, "h": 32}, "edge": {"x": 31, "y": 4, "w": 2, "h": 1}})");
  render_test::counting_renderer gpu;
  {
    atlas_library shared(gpu);
    const sprite_atlas* atlas = shared.get(folder.path(), "atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->halved());
    EXPECT_EQ(gpu.last_size, glm::ivec2(32, 16));
    EXPECT_EQ(shared.sprite(*atlas, "1")->size, glm::vec2(32, 32));
    EXPECT_EQ(shared.sprite(*atlas, "1")->uv.max, glm::vec2(0.5f, 1.0f));
    for (float scale : {0.25f, 0.5f, atlas_library::halved_up_to}) {
      shared.drawn(*atlas, "edge", scale);
      EXPECT_EQ(shared.get(folder.path(), "atlas"), atlas);
      EXPECT_EQ(gpu.made, 1) << scale;
    }

    shared.drawn(*atlas, "edge", 1.0f);
    shared.drawn(*atlas, "edge", 2.0f);        // twice in a frame: one copy
    shared.drawn(*atlas, "not-in-it", 2.0f);   // a name the sheet lacks: nothing
    EXPECT_EQ(shared.get(folder.path(), "atlas"), atlas);
    EXPECT_TRUE(atlas->halved());
    EXPECT_EQ(gpu.made, 2);
    ASSERT_EQ(gpu.last_size, glm::ivec2(2, 1));
    EXPECT_EQ(gpu.last_image.pixel(0, 0), glm::u8vec4(255, 0, 0, 255)) << "the sheet's own pixels, not halved";
    EXPECT_EQ(gpu.last_image.pixel(1, 0), glm::u8vec4(0, 255, 0, 255));

    const auto edge = shared.sprite(*atlas, "edge");
    ASSERT_TRUE(edge);
    EXPECT_NE(edge->texture, atlas->texture());
    EXPECT_EQ(edge->uv.min, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(edge->uv.max, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(edge->size, glm::vec2(2, 1));
    EXPECT_EQ(shared.sprite(*atlas, "1")->texture, atlas->texture());
    EXPECT_FALSE(shared.sprite(*atlas, "not-in-it"));

    shared.drawn(*atlas, "edge", 1.0f);  // drawn large again: the copy it has
    shared.get(folder.path(), "atlas");
    EXPECT_EQ(gpu.made, 2);
    EXPECT_EQ(gpu.live.size(), 2u);
  }
  EXPECT_TRUE(gpu.live.empty()) << "the library's end releases the copies too";
}

// A sheet that can no longer be read when a sprite is drawn larger leaves
// the halved one in use, said once, not read again every frame.
TEST_F(atlas_files, a_full_size_copy_that_cannot_be_read_is_tried_once) {
  write_text(folder.path() / "atlas.json", R"({"1": {"x": 0, "y": 0, "w": 32, "h": 32}})");
  render_test::counting_renderer gpu;
  atlas_library shared(gpu);
  const sprite_atlas* atlas = shared.get(folder.path(), "atlas");
  ASSERT_NE(atlas, nullptr);
  std::filesystem::remove(folder.path() / "atlas.png");
  take_log_lines();
  for (int frame = 0; frame < 3; ++frame) {
    shared.drawn(*atlas, "1", 2.0f);
    EXPECT_EQ(shared.get(folder.path(), "atlas"), atlas);
  }
  EXPECT_EQ(take_log_lines().size(), 1u);
  EXPECT_EQ(gpu.made, 1);
  EXPECT_EQ(shared.sprite(*atlas, "1")->texture, atlas->texture());
}

rgba_image filled(int w, int h, glm::u8vec4 c) {
  rgba_image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::copy(&c[0], &c[0] + 4, image.at(x, y));
  return image;
}

constexpr glm::u8vec4 blue{0, 0, 255, 255};

// The asset tool writes each sprite's own picture beside the sheet: a
// sprite drawn larger is read from it (here blue, so that it shows which was
// read), without the sheet, which is gone by then. A file that is missing
// from the folder, of another size or not a picture leaves the copy to be
// cut from the sheet, said in the log; a sheet without the folder (written
// by hand) is cut from quietly.
TEST_F(atlas_files, a_sprite_drawn_larger_is_read_from_its_own_file_when_it_fits) {
  struct own_file {
    const char* what;
    bool folder;
    std::optional<rgba_image> picture;  // nullopt: no file; an empty one: bytes that are no picture
    const char* logged;                 // nullptr: nothing said
  };
  const own_file cases[] = {
      {"its own picture", true, filled(2, 1, blue), nullptr},
      {"no folder", false, std::nullopt, nullptr},
      {"no file", true, std::nullopt, "edge.png"},
      {"another size", true, filled(3, 1, blue), "is 3x1, the sprite 2x1"},
      {"not a picture", true, rgba_image{}, "not a picture"},
  };
  write_text(folder.path() / "atlas.json", R"({"edge": {"x": 31, "y": 4, "w": 2, "h": 1}})");
  const auto file = *sprite_file(folder.path(), "atlas", "edge");
  EXPECT_EQ(file, sprite_folder(folder.path(), "atlas") / "edge.png");
  EXPECT_EQ(file, folder.path() / "atlas-sprites" / "edge.png");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(file.parent_path());
    if (c.folder) std::filesystem::create_directory(file.parent_path());
    if (c.picture && !c.picture->empty()) {
      ASSERT_TRUE(write_png(file, *c.picture));
    }
    if (c.picture && c.picture->empty()) write_text(file, "not a PNG");
    ASSERT_TRUE(write_png(folder.path() / "atlas.png", halves()));

    render_test::counting_renderer gpu;
    atlas_library shared(gpu);
    const sprite_atlas* atlas = shared.get(folder.path(), "atlas");
    ASSERT_NE(atlas, nullptr);
    const bool from_own_file = c.picture && !c.picture->empty() && !c.logged;
    if (from_own_file) std::filesystem::remove(folder.path() / "atlas.png");
    take_log_lines();
    shared.drawn(*atlas, "edge", 2.0f);
    shared.get(folder.path(), "atlas");
    ASSERT_EQ(gpu.made, 2);
    ASSERT_EQ(gpu.last_size, glm::ivec2(2, 1));
    EXPECT_EQ(shared.sprite(*atlas, "edge")->size, glm::vec2(2, 1));
    if (from_own_file) {
      EXPECT_EQ(gpu.last_image.pixel(0, 0), blue);
      EXPECT_EQ(gpu.last_image.pixel(1, 0), blue);
    } else {
      EXPECT_EQ(gpu.last_image.pixel(0, 0), glm::u8vec4(255, 0, 0, 255)) << "cut from the sheet";
      EXPECT_EQ(gpu.last_image.pixel(1, 0), glm::u8vec4(0, 255, 0, 255));
    }
    const auto lines = take_log_lines();
    if (!c.logged) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].text.find("sprite \"edge\" has no picture of its own"), std::string::npos) << lines[0].text;
      EXPECT_NE(lines[0].text.find(c.logged), std::string::npos) << lines[0].text;
    }
  }
}

// A sprite whose name is no plain file name has no file of its own: never
// a path out of the folder.
TEST(sprite_file, only_plain_names_have_a_file) {
  const std::filesystem::path folder = "data";
  EXPECT_EQ(sprite_file(folder, "atlas", "ui_kaihou_ki_jp.2-b"), folder / "atlas-sprites" / "ui_kaihou_ki_jp.2-b.png");
  for (const char* name : {"", ".", "..", "../atlas", "a/b", "/etc/x", "a b", "a\\b"})
    EXPECT_FALSE(sprite_file(folder, "atlas", name)) << name;
}

// The halved sheet is read from its own file when the asset tool wrote one
// (blue here, so that it shows), keeping the whole sheet's size and
// rectangles; one that does not fit the sheet is said and the sheet halved.
TEST_F(atlas_files, a_halved_sheet_is_read_from_its_own_file_when_it_fits) {
  struct half_file {
    const char* what;
    std::optional<rgba_image> picture;
    bool from_own_file;
  };
  const half_file cases[] = {
      {"half the sheet", filled(32, 16, blue), true},
      {"no file", std::nullopt, false},
      {"another size", filled(20, 16, blue), false},
  };
  write_text(folder.path() / "atlas.json", R"({"right": {"x": 32, "y": 0, "w": 32, "h": 32}})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(halved_sheet_file(folder.path(), "atlas"));
    if (c.picture) {
      ASSERT_TRUE(write_png(halved_sheet_file(folder.path(), "atlas"), *c.picture));
    }
    take_log_lines();
    render_test::counting_renderer gpu;
    atlas_library shared(gpu);
    const sprite_atlas* atlas = shared.get(folder.path(), "atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->halved());
    EXPECT_EQ(atlas->size(), glm::ivec2(64, 32));
    EXPECT_EQ(atlas->find("right"), (pixel_rect{32, 0, 32, 32}));
    ASSERT_EQ(gpu.last_size, glm::ivec2(32, 16));
    const auto lines = take_log_lines();
    if (c.from_own_file) {
      EXPECT_EQ(gpu.last_image.pixel(20, 5), blue);
      EXPECT_TRUE(lines.empty());
    } else {
      EXPECT_EQ(gpu.last_image.pixel(5, 5), glm::u8vec4(255, 0, 0, 255)) << "halved from the sheet";
      EXPECT_EQ(gpu.last_image.pixel(20, 5), glm::u8vec4(0, 255, 0, 255));
      EXPECT_EQ(lines.size(), c.picture ? 1u : 0u) << "a file that does not fit is said; none is the older folder";
    }
  }
}

TEST(half_size, averages_two_by_two_by_alpha_and_rounds_odd_sides_up) {
  rgba_image image(3, 2);
  auto set = [&](int x, int y, glm::u8vec4 c) { std::copy(&c[0], &c[0] + 4, image.at(x, y)); };
  set(0, 0, {255, 0, 0, 255});  // an opaque red and a transparent green: red
  set(1, 0, {0, 255, 0, 0});
  set(0, 1, {255, 0, 0, 255});
  set(1, 1, {0, 255, 0, 0});
  set(2, 0, {0, 0, 200, 100});  // the odd column averages what it has
  set(2, 1, {0, 0, 100, 100});
  const rgba_image half = half_size(image);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  EXPECT_EQ(half.pixel(0, 0), glm::u8vec4(255, 0, 0, 128));
  EXPECT_EQ(half.pixel(1, 0), glm::u8vec4(0, 0, 150, 100));
}

}  // namespace
}  // namespace engine::render
