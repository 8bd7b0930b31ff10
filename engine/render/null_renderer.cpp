/*
 * Follows the frame call order and hands out texture ids while drawing nothing. Every frame call
 * goes through sequence_, and live_ holds the ids created and not yet destroyed.
 */
#include "engine/render/null_renderer.h"

#include <algorithm>

#include "engine/render/quality.h"

namespace engine::render {

void null_renderer::set_quality(int level) {
  quality_ = std::clamp(level, lowest_quality, highest_quality);
}

void null_renderer::begin_frame(const frame_area&, glm::vec4) { sequence_.begin(); }
void null_renderer::draw_scene(const scene_draw_list&, std::span<const ui_quad>) { sequence_.scene(); }
void null_renderer::draw_ui(std::span<const ui_quad>) { sequence_.ui(); }

std::optional<rgba_image> null_renderer::capture() {
  sequence_.capture();
  return std::nullopt;
}

void null_renderer::end_frame() {
  // An end that sequence_ refuses leaves the count of ended frames unchanged.
  if (sequence_.end()) ++frames_;
}

texture_id null_renderer::create_texture(const rgba_image& image, texture_use) {
  if (image.empty()) return {};
  // Ids count up from 1 and are not handed out again after a destroy.
  const texture_id id{next_texture_++};
  live_.insert(id.value);
  return id;
}

void null_renderer::destroy_texture(texture_id texture) { live_.erase(texture.value); }

}  // namespace engine::render
