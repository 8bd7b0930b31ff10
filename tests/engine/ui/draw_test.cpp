#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "engine/render/image.h"
#include "engine/render/text_rasterizer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_painter.h"
#include "ui_fixture.h"

namespace {

using engine::render::texture_id;
using engine::render::ui_quad;

// A renderer that draws nothing but says it does, so that text is
// rasterised and every texture is counted.
class counting_renderer final : public engine::render::renderer {
 public:
  std::set<std::uint32_t> live;
  bool draws() const override { return true; }
  void set_quality(int) override {}
  int quality() const override { return 2; }
  void begin_frame(const engine::render::frame_area&, glm::vec4) override {}
  void draw_scene(const engine::render::scene_draw_list&, std::span<const engine::render::ui_quad>) override {}
  void draw_ui(std::span<const ui_quad>) override {}
  std::optional<engine::render::rgba_image> capture() override { return std::nullopt; }
  void end_frame() override {}
  engine::render::frame_stats last_frame_stats() const override { return {}; }
  engine::render::model_id add_model(const engine::render::model_data&) override { return 0; }
  texture_id create_texture(const engine::render::rgba_image&, engine::render::texture_use) override {
    live.insert(next_);
    return {next_++};
  }
  void destroy_texture(texture_id t) override { live.erase(t.value); }

 private:
  std::uint32_t next_ = 1;
};

engine::asset_paths paths_with_atlas() {
  engine::asset_paths p = engine::testing::fixture_paths();
  p.generated = std::filesystem::temp_directory_path() / ("pelmo_ui_draw_" + std::to_string(::getpid()));
  std::filesystem::create_directories(p.generated);
  engine::render::rgba_image picture(64, 32);
  EXPECT_TRUE(engine::render::write_png(p.generated / "icons.png", picture));
  std::ofstream(p.generated / "icons.json") << R"({"star": {"x": 32, "y": 0, "w": 32, "h": 32}})";
  return p;
}

struct drawing : ui_test::ui_fixture {
  counting_renderer gpu;
  engine::render::text_rasterizer fonts;
  engine::render::atlas_library atlases{gpu};
  std::unique_ptr<engine::ui::ui_painter> painter;

  drawing() { rt = engine::testing::test_runtime(paths_with_atlas()); }
  ~drawing() override { std::filesystem::remove_all(w->paths().generated); }
  void SetUp() override {
    ui_fixture::SetUp();
    painter = std::make_unique<engine::ui::ui_painter>(*ui, gpu, fonts, atlases);
    load("ui_draw");
  }
  void TearDown() override { painter.reset(); }
  std::vector<ui_quad> draw(glm::ivec2 viewport = {540, 960}) {
    std::vector<ui_quad> quads;
    painter->build_quads(*w, viewport, quads);
    return quads;
  }
};

TEST_F(drawing, quads_come_in_draw_order_with_their_textures) {
  const std::vector<ui_quad> quads = draw();
  // Back before Top; parents before children; hidden and clear not at all.
  ASSERT_EQ(quads.size(), 6u);
  const ui_quad &panel = quads[0], &icon = quads[1], &missing = quads[2], &caption = quads[3],
                &photo = quads[4], &over = quads[5];
  EXPECT_EQ(panel.colour, glm::vec4(1, 0, 0, 1));
  EXPECT_FALSE(panel.texture);
  EXPECT_EQ(panel.min, glm::vec2(70, 280));  // 800x800 about the centre, half size
  EXPECT_EQ(panel.max, glm::vec2(470, 680));
  // The sprite's texture and its part of the atlas.
  EXPECT_TRUE(icon.texture);
  EXPECT_EQ(icon.uv.min, glm::vec2(0.5f, 0));
  EXPECT_EQ(icon.uv.max, glm::vec2(1, 1));
  // A sprite the atlas lacks: the tint alone, reported once.
  EXPECT_FALSE(missing.texture);
  EXPECT_EQ(missing.colour, glm::vec4(0, 1, 0, 1));
  // Text at the top-left corner of its rectangle, in its colour.
  EXPECT_TRUE(caption.texture);
  EXPECT_NE(caption.texture, icon.texture);
  EXPECT_EQ(caption.colour, glm::vec4(1, 1, 0, 1));
  EXPECT_FLOAT_EQ(caption.min.x, 70);
  EXPECT_FLOAT_EQ(caption.max.y, 680);
  // Wrapped text is a block as wide as its rectangle; one line of 30 pixels.
  EXPECT_FLOAT_EQ(caption.max.x - caption.min.x, 400);
  EXPECT_GT(caption.max.y - caption.min.y, 25);
  EXPECT_LT(caption.max.y - caption.min.y, 80);
  EXPECT_FALSE(photo.texture);
  EXPECT_EQ(over.colour, glm::vec4(0, 0, 1, 1));
  draw();
  EXPECT_EQ(errors(), "image on \"Back/panel/missing\": atlas \"icons\" has no sprite \"moon\"; drawn as its colour\n");
}

TEST_F(drawing, a_pressed_button_tints_its_image) {
  ui->press("Top/over");
  EXPECT_EQ(draw().back().colour, glm::vec4(0, 0, 0.78f, 1));
  ui->release("Top/over");
  get<engine::ui::button>("Top/over").set_interactable(false);
  EXPECT_EQ(draw().back().colour, glm::vec4(0, 0, 0.78f, 0.5f));
}

TEST_F(drawing, a_picture_from_bytes_has_a_texture_while_it_is_shown) {
  auto& photo = get<engine::ui::image>("Back/photo");
  draw();
  const std::size_t before = gpu.live.size();  // the atlas and the caption
  const std::vector<std::uint8_t> png = engine::render::encode_png(engine::render::rgba_image(4, 2));
  ASSERT_TRUE(photo.set_picture_from_bytes(png));
  const texture_id shown = draw()[4].texture;
  EXPECT_TRUE(shown);
  EXPECT_EQ(draw()[4].texture, shown);  // made once
  EXPECT_EQ(gpu.live.size(), before + 1);
  // Bytes that are no picture change nothing.
  const std::vector<std::uint8_t> junk = {1, 2, 3, 4};
  EXPECT_FALSE(photo.set_picture_from_bytes(junk));
  EXPECT_NE(errors().find("image on \"Back/photo\": the picture cannot be read"), std::string::npos);
  EXPECT_EQ(draw()[4].texture, shown);
  // A sprite takes the picture's place; its texture goes.
  photo.set_sprite({"icons", "star"});
  EXPECT_NE(draw()[4].texture, shown);
  draw();
  EXPECT_EQ(gpu.live.count(shown.value), 0u);
  EXPECT_EQ(painter->picture_textures(), 0u);
}

TEST_F(drawing, a_larger_drawable_scales_the_quads) {
  const std::vector<ui_quad> quads = draw({1080, 1920});
  EXPECT_EQ(quads[0].min, glm::vec2(140, 560));
  EXPECT_EQ(quads[0].max, glm::vec2(940, 1360));
}

}  // namespace
