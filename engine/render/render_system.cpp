/*
 * Turns the world into one frame: it collects the scene and the layers' quads, passes both to the
 * renderer, then serves a waiting screenshot. Models are loaded on the first drawn frame, before
 * the scene is collected, because mesh parts look up their ids in models_.
 */
#include "engine/render/render_system.h"

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/scene_parts.h"

namespace engine::render {

render_system::render_system(renderer& r, std::function<frame_area()> viewport)
    : renderer_(r), viewport_(std::move(viewport)) {}

bool render_system::request_screenshot(std::filesystem::path file) {
  if (!renderer_.draws()) return false;
  screenshot_ = std::move(file);
  // The old result is dropped, so a caller waiting for this screenshot cannot mistake the previous
  // outcome for it.
  screenshot_result_.reset();
  return true;
}

void render_system::load_models(const world& w) {
  // Set before loading, so a missing or empty folder is not read again on every frame.
  models_loaded_ = true;
  const auto folder = w.paths().generated / "models";
  // A model given id 0 is not stored, so meshes naming it find nothing and keep their plain shape.
  for (auto& [name, model] : load_model_folder(folder))
    if (const model_id id = renderer_.add_model(model)) models_[name] = id;
  if (models_.empty()) log_info("renderer: no models in " + folder.string() + "; the plain shapes stand in for them");
}

void render_system::render(world& w) {
  if (!renderer_.draws()) return;
  if (!models_loaded_) load_models(w);
  renderer_.set_quality(w.platform().quality_level);
  const frame_area area = viewport_();
  collect_scene(w, scene_, models_);
  quads_.clear();
  // Quads are built before the scene is drawn because draw_scene also takes them, to leave out
  // what they hide.
  for (ui_layer* layer : layers_) layer->build_quads(w, area.size, quads_);
  renderer_.begin_frame(area, clear_);
  renderer_.draw_scene(scene_, quads_);
  renderer_.draw_ui(quads_);
  if (screenshot_) {
    auto picture = renderer_.capture();
    if (!picture) {
      screenshot_result_ = "nothing was drawn";
    } else if (!write_png(*screenshot_, *picture)) {
      screenshot_result_ = "cannot write " + screenshot_->string();
    } else {
      screenshot_result_ = "";
    }
    screenshot_.reset();
  }
  renderer_.end_frame();
}

}  // namespace engine::render
