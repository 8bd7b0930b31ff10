// A renderer for tests that claims to draw, keeps only the last picture it
// was given, and counts the textures made and destroyed, so that callers'
// texture handling can be checked without a GL context.
#pragma once

#include <set>

#include "engine/render/renderer.h"

namespace render_test {

class counting_renderer final : public engine::render::renderer {
 public:
  bool draws() const override { return true; }
  void set_quality(int) override {}
  int quality() const override { return 2; }
  void begin_frame(const engine::render::frame_area&, glm::vec4) override {}
  void draw_scene(const engine::render::scene_draw_list&, std::span<const engine::render::ui_quad>) override {}
  void draw_ui(std::span<const engine::render::ui_quad>) override {}
  std::optional<engine::render::rgba_image> capture() override { return std::nullopt; }
  void end_frame() override {}
  engine::render::frame_stats last_frame_stats() const override { return {}; }

  engine::render::model_id add_model(const engine::render::model_data&) override { return 0; }
  engine::render::texture_id create_texture(const engine::render::rgba_image& image, engine::render::texture_use) override {
    if (image.empty()) return {};
    ++made;
    last_size = {image.width, image.height};
    last_image = image;
    live.insert(next);
    return {next++};
  }
  void destroy_texture(engine::render::texture_id t) override {
    if (live.erase(t.value)) ++destroyed;
  }

  int made = 0;
  int destroyed = 0;
  glm::ivec2 last_size{0};
  engine::render::rgba_image last_image;
  std::set<std::uint32_t> live;

 private:
  std::uint32_t next = 1;
};

}  // namespace render_test
