// A renderer that draws nothing and writes chosen frames down as data
// (frame_recording.h): a headless run of the game made to record what a
// player would see, at the speed of a headless run. It keeps a copy of each
// texture's pixels, so that the texture can be written the first time a
// recorded frame shows it; draws() is true, so the scene side builds its
// lists and rasterises its text as for a window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "engine/render/frame_recording.h"
#include "engine/render/frame_sequence.h"
#include "engine/render/renderer.h"

namespace engine::render {

class recording_renderer final : public renderer {
 public:
  // Starts the recording in `folder`; false, logged, when it cannot.
  bool open(const std::filesystem::path& folder);
  // The next frame is written, stamped with this game time.
  void record_next_frame(double game_time);
  int frames_recorded() const { return writer_.frames_written(); }

  bool draws() const override { return true; }
  void set_quality(int level) override { quality_ = level; }
  int quality() const override { return quality_; }

  void begin_frame(const frame_area& area, glm::vec4 clear_colour) override;
  void draw_scene(const scene_draw_list& scene, std::span<const ui_quad> drawn_over = {}) override;
  void draw_ui(std::span<const ui_quad> quads) override;
  // Nothing is drawn: no picture.
  std::optional<rgba_image> capture() override;
  void end_frame() override;
  frame_stats last_frame_stats() const override { return {}; }

  model_id add_model(const model_data& model) override;
  texture_id create_texture(const rgba_image& image, texture_use use) override;
  void destroy_texture(texture_id texture) override;

 private:
  struct kept_texture {
    rgba_image image;
    texture_use use = texture_use::scaled;
    std::uint32_t number = 0;  // in the recording, once a recorded frame showed it
  };
  struct kept_model {
    model_data model;
    std::uint32_t number = 0;  // in the recording, once a recorded frame showed it
  };
  // The texture's or model's number in the recording, written with this
  // frame if new.
  std::uint32_t recorded_number(texture_id id);
  std::uint32_t recorded_model(model_id id);

  frame_recording_writer writer_;
  frame_sequence sequence_;
  int quality_ = 2;
  bool recording_this_frame_ = false;
  recorded_frame frame_;
  std::uint32_t next_texture_ = 1;
  std::uint32_t next_number_ = 0;
  std::unordered_map<std::uint32_t, kept_texture> textures_;
  std::vector<kept_model> models_;  // model id - 1
  std::uint32_t next_model_number_ = 0;
};

}  // namespace engine::render
