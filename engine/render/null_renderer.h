// The renderer of a run with no window (--headless) and of tests that need
// none: it accepts every frame and texture and draws nothing. Texture
// handles are real numbers, distinct while alive, so callers behave as with
// a drawing renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "engine/render/frame_sequence.h"
#include "engine/render/renderer.h"

namespace engine::render {

class null_renderer final : public renderer {
 public:
  bool draws() const override { return false; }
  void set_quality(int level) override;
  int quality() const override { return quality_; }

  void begin_frame(const frame_area& area, glm::vec4 clear_colour) override;
  void draw_scene(const scene_draw_list& scene, std::span<const ui_quad> drawn_over = {}) override;
  void draw_ui(std::span<const ui_quad> quads) override;
  std::optional<rgba_image> capture() override;
  void end_frame() override;
  frame_stats last_frame_stats() const override { return {}; }

  model_id add_model(const model_data&) override { return 0; }
  texture_id create_texture(const rgba_image& image, texture_use use) override;
  void destroy_texture(texture_id texture) override;

  std::size_t live_textures() const { return live_.size(); }
  std::uint64_t frames_ended() const { return frames_; }

 private:
  frame_sequence sequence_;
  int quality_ = 2;
  std::uint32_t next_texture_ = 1;
  std::unordered_set<std::uint32_t> live_;
  std::uint64_t frames_ = 0;
};

}  // namespace engine::render
