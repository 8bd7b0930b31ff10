/*
 * Copies the contents of chosen frames into frame_ and passes them to writer_ when the frame ends.
 * record_next_frame has to come before begin_frame, which empties frame_ only when the flag is
 * already set; end_frame writes and lowers the flag, so each frame to be kept needs its own
 * request. Textures and models are kept from creation, but reach the recording only when a
 * recorded frame first uses them.
 */
#include "engine/render/recording_renderer.h"

namespace engine::render {

bool recording_renderer::open(const std::filesystem::path& folder) { return writer_.open(folder); }

void recording_renderer::record_next_frame(double game_time) {
  if (!writer_.is_open()) return;
  recording_this_frame_ = true;
  frame_.game_time = game_time;
}

void recording_renderer::begin_frame(const frame_area& area, glm::vec4 clear_colour) {
  // The sequence is asked first in each of these calls, so that it also follows frames that are
  // not recorded; with the flag tested first, it would miss them.
  if (!sequence_.begin() || !recording_this_frame_) return;
  frame_.area = area;
  frame_.clear_colour = clear_colour;
  frame_.has_scene = false;
  frame_.scene.clear();
  frame_.quads.clear();
  frame_.new_textures.clear();
  frame_.new_models.clear();
}

void recording_renderer::draw_scene(const scene_draw_list& scene, std::span<const ui_quad>) {
  if (!sequence_.scene() || !recording_this_frame_) return;
  frame_.scene = scene;
  frame_.has_scene = true;
  // Only the copy in frame_ is renumbered; the caller's scene keeps the renderer's own model ids.
  for (mesh_instance& m : frame_.scene.meshes)
    if (m.model_mesh) m.model_mesh = recorded_model(m.model_mesh);
}

void recording_renderer::draw_ui(std::span<const ui_quad> quads) {
  if (!sequence_.ui() || !recording_this_frame_) return;
  // Each quad is taken by value, so its texture can be renumbered without touching the caller's
  // list.
  for (ui_quad q : quads) {
    q.texture.value = q.texture ? recorded_number(q.texture) : 0;
    frame_.quads.push_back(q);
  }
}

std::optional<rgba_image> recording_renderer::capture() {
  sequence_.capture();
  return std::nullopt;
}

void recording_renderer::end_frame() {
  if (!sequence_.end() || !recording_this_frame_) return;
  recording_this_frame_ = false;
  writer_.write_frame(frame_);
}

std::uint32_t recording_renderer::recorded_number(texture_id id) {
  auto it = textures_.find(id.value);
  if (it == textures_.end()) return 0;  // unknown: drawn as plain colour, as GL does
  kept_texture& t = it->second;
  if (t.number == 0) {
    // Numbers follow the order of first showing, not of creation: if texture 4 is the first one
    // shown, it becomes number 1. 0 stays free to mean not yet written.
    t.number = ++next_number_;
    writer_.write_texture(t.number, t.image);
    frame_.new_textures.push_back({t.number, t.use});
  }
  return t.number;
}

std::uint32_t recording_renderer::recorded_model(model_id id) {
  // Ids are one more than the index, because add_model returns the size after the push: the first
  // model has id 1 and sits at index 0.
  if (id == 0 || id > models_.size()) return 0;  // unknown: the plain shape, as GL draws it
  kept_model& m = models_[id - 1];
  if (m.number == 0) {
    m.number = ++next_model_number_;
    writer_.write_model(m.number, m.model);
    frame_.new_models.push_back({m.number});
  }
  return m.number;
}

model_id recording_renderer::add_model(const model_data& model) {
  models_.push_back({model, 0});
  return static_cast<model_id>(models_.size());
}

texture_id recording_renderer::create_texture(const rgba_image& image, texture_use use) {
  const std::uint32_t id = next_texture_++;
  textures_.emplace(id, kept_texture{image, use, 0});
  return {id};
}

// The kept pixels go too, so a texture destroyed before a recorded frame shows it is never
// written.
void recording_renderer::destroy_texture(texture_id texture) { textures_.erase(texture.value); }

}  // namespace engine::render
