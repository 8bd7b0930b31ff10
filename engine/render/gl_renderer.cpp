#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/camera_math.h"
#include "engine/render/rows_in_view.h"
#include "engine/render/shader_warm_up.h"
#include "engine/render/still_picture_key.h"

#ifdef PELMO_GLES
#include <emscripten.h>
#endif

namespace engine::render {

namespace {

#ifdef PELMO_GLES
// WebGL names itself "WebKit WebGL"; the device behind it is told only by
// the debug extension (the browser's own software rasteriser, SwiftShader,
// where the device has no usable GPU).
std::string renderer_name() {
  char name[256] = "";
  EM_ASM({
    const ext = GLctx.getExtension("WEBGL_debug_renderer_info");
    const text = ext ? String(GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : "";
    stringToUTF8(text, $0, 256);
  }, name);
  return name;
}
#else
std::string renderer_name() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}
#endif

bool is_software_rasteriser() {
  const std::string renderer = renderer_name();
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SWR", "SwiftShader"})
    if (renderer.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

std::unique_ptr<gl_renderer> gl_renderer::create(window& target, const gl_options& options) {
  const bool software = is_software_rasteriser();
  const bool multisample = !software || options.multisample_in_software;
  const bool software_presets = software && !options.full_look_in_software;
  // The shadow map only where a preset draws one.
  passes p{gl_mesh_pass::create(software_presets),
           gl_line_pass::create(),
           gl_ui_pass::create(),
           gl_scene_target::create(),
           gl_backdrop_pass::create(),
           gl_contact_shadow_pass::create(),
           software_presets ? nullptr : gl_shadow_map::create(options.shadow_map_size),
           options.keep_still_picture ? gl_still_picture::create(options.still_picture_restore) : nullptr};
  if (!p.meshes || !p.lines || !p.ui || !p.scene_target || !p.backdrop || !p.contact_shadows ||
      (options.keep_still_picture && !p.still_picture))
    return nullptr;
  return std::unique_ptr<gl_renderer>(
      new gl_renderer(target, software, multisample, software_presets, options.still_picture_restore, std::move(p)));
}

gl_renderer::gl_renderer(window& target, bool software, bool multisample, bool software_presets,
                         still_restore restore, passes p)
    : window_(target),
      meshes_(std::move(p.meshes)),
      lines_(std::move(p.lines)),
      ui_(std::move(p.ui)),
      scene_target_(std::move(p.scene_target)),
      backdrop_(std::move(p.backdrop)),
      contact_shadows_(std::move(p.contact_shadows)),
      shadow_map_(std::move(p.shadow_map)),
      still_picture_(std::move(p.still_picture)),
      still_restore_(restore),
      software_(software),
      software_presets_(software_presets),
      multisample_(multisample) {
  if (!software_) return;
  for (const auto& [size, use] : warm_up_texture_kinds()) {
    const texture_id texture = textures_.create(warm_up_image(size), use);
    warm_up_textures_.push_back(texture);
    for (const ui_quad& q : warm_up_quads(texture, size)) warm_up_quads_.push_back(q);
  }
  warm_up_quads_.push_back(warm_up_opaque_quad());
}

void gl_renderer::set_quality(int level) { quality_ = std::clamp(level, lowest_quality, highest_quality); }

void gl_renderer::begin_frame(const frame_area& area, glm::vec4 clear_colour) {
  if (!sequence_.begin()) return;
  present_last_frame();
  area_ = area;
  area_.drawable = glm::max(area.drawable, glm::ivec2(1));
  area_.size = glm::max(area.size, glm::ivec2(1));
  viewport_ = area_.size;
  clear_colour_ = clear_colour;
  stats_ = {};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const bool bars = area_.size != area_.drawable;
  if (bars) {
    glViewport(0, 0, area_.drawable.x, area_.drawable.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area_.origin.x, area_.origin.y, area_.size.x, area_.size.y);
  }
  glViewport(area_.origin.x, area_.origin.y, viewport_.x, viewport_.y);
  glClearColor(clear_colour.r, clear_colour.g, clear_colour.b, clear_colour.a);
  glClear(GL_COLOR_BUFFER_BIT);
  if (bars) glDisable(GL_SCISSOR_TEST);
}

void gl_renderer::draw_scene(const scene_draw_list& scene, std::span<const ui_quad> drawn_over) {
  if (!sequence_.scene()) return;
  const quality_preset preset = quality_preset_for(quality_, software_presets_);
  const glm::ivec2 size = glm::max(glm::ivec2(glm::round(glm::vec2(viewport_) * preset.render_scale)), glm::ivec2(1));
  // Where the driver refuses the quality's buffers, try the plainest; if
  // even those are refused (logged), there is no 3D pass.
  if (!scene_target_->prepare(size, multisample_ ? preset.msaa_samples : 0, viewport_) &&
      !scene_target_->prepare(viewport_, 0, viewport_))
    return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);

  const glm::mat4 projection = projection_matrix(scene.camera, float(viewport_.x) / float(viewport_.y));
  const glm::mat4 view_projection = projection * view_matrix(scene.camera);
  // Sizes on the picture are counted in the 3D target's pixels, so a
  // quality that draws fewer pixels also draws fewer triangles.
  const float pixels_per_unit = projection[1][1] * float(scene_target_->size().y) * 0.5f;
  const bool shadow_map = preset.shadow_map && shadow_map_;
  std::uint64_t still_key = 0;
  const gl_mesh_pass::still_part still = still_part_for(scene, preset, shadow_map, still_key);
  meshes_->prepare(scene, view_projection, pixels_per_unit, still);
  // The shadow map first, into its own buffer.
  std::optional<glm::mat4> light_view_projection;
  if (shadow_map) light_view_projection = meshes_->draw_shadow_map(scene, *shadow_map_, stats_);
  const gl_shadow_map* shadows = light_view_projection ? shadow_map_.get() : nullptr;
  const glm::mat4 light = light_view_projection.value_or(glm::mat4(1.0f));
  if (still == gl_mesh_pass::still_part::apart) {
    // The whole picture, whatever rows the UI hides this frame, so that
    // those may change without drawing it anew.
    still_picture_->begin_drawing(clear_colour_);
    meshes_->draw_still(scene, view_projection, preset, stats_);
    if (scene.background) backdrop_->draw(*scene.background);
    meshes_->draw_still_see_through(scene, view_projection, preset, stats_);
    still_picture_->kept(still_key);
    stats_.still_pictures_drawn = 1;
  }

  scene_target_->begin_drawing(clear_colour_, area_.origin);
  // Rows the UI will hide are left out of every pass below (they keep the
  // clear colour), the copy to the window included.
  const row_range rows = rows_in_view(drawn_over, viewport_);
  const bool cut = rows != row_range{0, viewport_.y};
  // The target's rows drawn, from the bottom.
  int first = 0, end = scene_target_->size().y;
  if (cut) {
    const glm::ivec2 target = scene_target_->size();
    const float scale = float(target.y) / float(viewport_.y);
    // A picture stretched to the window blends each row with its
    // neighbours: one more row each side keeps the edge rows' colour.
    const int margin = scene_target_->direct() ? 0 : 1;
    first = std::max(0, int(std::floor(float(rows.first) * scale)) - margin);
    end = std::max(first, std::min(target.y, int(std::ceil(float(rows.end) * scale)) + margin));
  }
  const glm::ivec2 at = scene_target_->direct() ? area_.origin : glm::ivec2(0);
  const bool reused = still != gl_mesh_pass::still_part::with_the_rest;
  if (reused) still_picture_->put_back(at, first, end);
  if (cut) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(at.x, at.y + first, scene_target_->size().x, end - first);
  }
  meshes_->draw(scene, view_projection, preset, shadows, light, stats_);
  // The backdrop fills only what no mesh covers, so it is in the kept
  // picture with the still parts.
  if (scene.background && !reused) backdrop_->draw(*scene.background);
  // Without a shadow map this frame (the lower levels, or a driver that
  // refused one), a soft patch under each body instead.
  if (!shadows) contact_shadows_->draw(meshes_->footprints(), view_projection, stats_);
  lines_->draw(scene, view_projection, stats_);
  meshes_->draw_see_through(scene, view_projection, preset, shadows, light, stats_);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  if (cut) glDisable(GL_SCISSOR_TEST);
  scene_target_->copy_to_window(viewport_, area_.origin, rows.first, rows.end);
}

gl_mesh_pass::still_part gl_renderer::still_part_for(const scene_draw_list& scene, const quality_preset& preset,
                                                     bool shadow_map, std::uint64_t& key) {
  using still_part = gl_mesh_pass::still_part;
  // Only where the kept picture is exact: without a shadow map (a moving
  // body's shadow falls on the still parts) and without samples (the kept
  // picture has one a pixel); and only where there is something to keep.
  if (!still_picture_ || shadow_map || scene_target_->samples() != 0) return still_part::with_the_rest;
  const auto kept = std::count_if(scene.meshes.begin(), scene.meshes.end(), kept_in_still_picture);
  if (kept == 0 || !still_picture_->prepare(scene_target_->size(), scene_target_->framebuffer()))
    return still_part::with_the_rest;
  // Put back by drawing, the kept picture saves a software rasteriser
  // nothing (docs/performance.md), unless that is asked for.
  if (software_ && still_restore_ == still_restore::copy && !still_picture_->copies()) return still_part::with_the_rest;
  const std::vector<std::uint8_t>& glass = meshes_->choose_kept_glass(scene);
  key = still_picture_key(scene, preset, scene_target_->size(), viewport_, clear_colour_, glass);
  if (still_picture_->stale(key)) return still_part::apart;
  stats_.still_instances_reused = int(kept + std::count(glass.begin(), glass.end(), std::uint8_t(1)));
  return still_part::kept;
}

void gl_renderer::draw_ui(std::span<const ui_quad> quads) {
  if (!sequence_.ui()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  warm_up();
  ui_->draw(quads, area_.origin, viewport_, textures_, stats_);
}

void gl_renderer::warm_up() {
  if (warm_up_quads_.empty()) return;
  // From the second frame, so that start-up shows its first frame as soon
  // as before, one texture state a frame (shader_warm_up.h): each may cost
  // a compile of tens of milliseconds, spread over the first half second
  // (the title screen). Outside the picture and out of the frame's figures.
  if (!warm_up_started_) {
    warm_up_started_ = true;
    return;
  }
  const std::size_t count = std::min(warm_up_quads_.size(), warm_up_per_frame);
  frame_stats unseen;
  ui_->draw(std::span<const ui_quad>(warm_up_quads_).last(count), area_.origin, viewport_, textures_, unseen);
  warm_up_quads_.resize(warm_up_quads_.size() - count);
  if (!warm_up_quads_.empty()) return;
  for (const texture_id texture : warm_up_textures_) textures_.destroy(texture);
  warm_up_textures_.clear();
}

std::optional<rgba_image> gl_renderer::capture() {
  if (!sequence_.capture()) return std::nullopt;
  rgba_image image(area_.drawable.x, area_.drawable.y);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, area_.drawable.x, area_.drawable.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  flip_rows(image);
  return image;
}

void gl_renderer::end_frame() {
  if (!sequence_.end()) return;
  report_gl_errors();
  // The driver starts drawing now and the frame is presented when the next
  // begins: the game's next frame (its physics, its lists) runs while this
  // one is drawn, instead of waiting for the picture where presenting
  // waits for it (an X window on a software rasteriser).
  glFlush();
  present_pending_ = true;
  last_stats_ = stats_;
}

void gl_renderer::present_last_frame() {
  if (!present_pending_) return;
  present_pending_ = false;
  window_.present();
  keep_one_frame_in_flight();
}

void gl_renderer::keep_one_frame_in_flight() {
  // As a double-buffered display does: the driver may draw this frame while
  // the next one is prepared, but the next is not started before the last
  // one is drawn. Where presenting does not wait (the offscreen driver), a
  // software rasteriser otherwise queues frames without bound: a long
  // screenshot run grew to 1.9 GB.
#ifdef PELMO_GLES
  // WebGL cannot wait on a fence, and needs not: the browser presents each
  // animation frame itself and never queues them.
  return;
#endif
  GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (last_frame_drawn_) {
    glClientWaitSync(last_frame_drawn_, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(last_frame_drawn_);
  }
  last_frame_drawn_ = drawn;
}

gl_renderer::~gl_renderer() {
  if (last_frame_drawn_) glDeleteSync(last_frame_drawn_);
}

void gl_renderer::report_gl_errors() {
  GLenum error = glGetError();
  if (error == GL_NO_ERROR) return;
  // Reported once: a driver error tends to repeat every frame.
  if (!reported_gl_error_) log_error("renderer: OpenGL error " + std::to_string(error) + " during a frame");
  reported_gl_error_ = true;
  while (error != GL_NO_ERROR) error = glGetError();
}

texture_id gl_renderer::create_texture(const rgba_image& image, texture_use use) {
  return textures_.create(image, use);
}

void gl_renderer::destroy_texture(texture_id texture) { textures_.destroy(texture); }

model_id gl_renderer::add_model(const model_data& model) {
  // An instance may have named the model before it was known, and was not
  // drawn: the kept picture lacks it.
  if (still_picture_) still_picture_->forget();
  return meshes_->add_model(model);
}

}  // namespace engine::render
