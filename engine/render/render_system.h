// Draws the world every frame, at the render step: the 3D scene from the
// live objects (scene_parts.h), then each UI layer's quads in the order the
// layers were added. With a renderer that draws nothing (headless), no
// list is built at all.
//
// A screenshot asked for is taken from the next drawn frame, after both
// passes and before it is presented.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_parts.h"

namespace engine::render {

// Something that draws over the scene: the UI, the stand-in ads.
class ui_layer {
 public:
  virtual ~ui_layer() = default;
  // Appends this layer's quads for a viewport of `viewport` pixels.
  virtual void build_quads(world& w, glm::ivec2 viewport, std::vector<ui_quad>& out) = 0;
};

class render_system final : public world_system {
 public:
  // viewport: the drawable now and where the picture goes on it (a plain
  // size: all of it); it may change from frame to frame.
  render_system(renderer& r, std::function<frame_area()> viewport);

  void add_layer(ui_layer& layer) { layers_.push_back(&layer); }
  void set_clear_colour(glm::vec4 c) { clear_ = c; }
  // Written after the next drawn frame; false if nothing draws.
  bool request_screenshot(std::filesystem::path file);
  // The result of the last screenshot: empty text when it was written.
  const std::optional<std::string>& screenshot_result() const { return screenshot_result_; }
  bool screenshot_pending() const { return screenshot_.has_value(); }

  void render(world& w) override;
  // The models handed to the renderer, by name (empty before the first frame).
  const model_lookup& models() const { return models_; }

 private:
  void load_models(const world& w);

  renderer& renderer_;
  std::function<frame_area()> viewport_;
  std::vector<ui_layer*> layers_;
  glm::vec4 clear_{0.12f, 0.10f, 0.16f, 1.0f};
  scene_draw_list scene_;
  model_lookup models_;
  bool models_loaded_ = false;
  std::vector<ui_quad> quads_;
  std::optional<std::filesystem::path> screenshot_;
  std::optional<std::string> screenshot_result_;
};

}  // namespace engine::render
