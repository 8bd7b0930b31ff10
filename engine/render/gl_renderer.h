// The OpenGL 3.3 core renderer, drawing into a window (see renderer.h for
// the frame's order and window.h for the context). The 3D pass draws at the
// quality's render scale and sample count and is stretched onto the window;
// the UI pass draws at the window's resolution. end_frame presents the
// window and then waits until the frame before it is drawn, so that at most
// one frame is being drawn while the next is prepared. Destroy it before
// its window.
//
// On a software rasteriser (Mesa's llvmpipe, used where there is no GPU)
// multisampling triples the cost of a frame, so it is left out there unless
// asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/frame_sequence.h"
#include "engine/render/gl_backdrop_pass.h"
#include "engine/render/gl_contact_shadow_pass.h"
#include "engine/render/gl_line_pass.h"
#include "engine/render/gl_mesh_pass.h"
#include "engine/render/gl_scene_target.h"
#include "engine/render/gl_shadow_map.h"
#include "engine/render/gl_still_picture.h"
#include "engine/render/gl_textures.h"
#include "engine/render/gl_ui_pass.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace engine::render {

struct gl_options {
  bool multisample_in_software = false;
  // The highest level as on a GPU (lit per pixel, with the shadow map) on a
  // software rasteriser too, instead of its lighter preset (quality.h).
  bool full_look_in_software = false;
  // The shadow map's side in texels (at the highest quality level).
  int shadow_map_size = 1024;
  // Keeps the picture of the still instances and reuses it while the view
  // stays (gl_still_picture.h), where no shadow map is drawn; off, every
  // mesh is drawn every frame (to compare the two).
  bool keep_still_picture = true;
  // How it is put back (gl_still_picture.h). Where it cannot be copied, a
  // software rasteriser draws every mesh instead, unless `draw` is asked
  // for.
  still_restore still_picture_restore = still_restore::copy;
};

class gl_renderer final : public renderer {
 public:
  // nullptr, logged, if the shaders do not build on this driver.
  static std::unique_ptr<gl_renderer> create(window& target, const gl_options& options = {});
  ~gl_renderer() override;
  gl_renderer(const gl_renderer&) = delete;
  gl_renderer& operator=(const gl_renderer&) = delete;

  // True on a software rasteriser (no GPU).
  bool software() const { return software_; }

  bool draws() const override { return true; }
  void set_quality(int level) override;
  int quality() const override { return quality_; }

  void begin_frame(const frame_area& area, glm::vec4 clear_colour) override;
  void draw_scene(const scene_draw_list& scene, std::span<const ui_quad> drawn_over = {}) override;
  void draw_ui(std::span<const ui_quad> quads) override;
  std::optional<rgba_image> capture() override;
  void end_frame() override;
  frame_stats last_frame_stats() const override { return last_stats_; }

  texture_id create_texture(const rgba_image& image, texture_use use) override;
  void destroy_texture(texture_id texture) override;
  model_id add_model(const model_data& model) override;

 private:
  struct passes {
    std::unique_ptr<gl_mesh_pass> meshes;
    std::unique_ptr<gl_line_pass> lines;
    std::unique_ptr<gl_ui_pass> ui;
    std::unique_ptr<gl_scene_target> scene_target;
    std::unique_ptr<gl_backdrop_pass> backdrop;
    std::unique_ptr<gl_contact_shadow_pass> contact_shadows;
    std::unique_ptr<gl_shadow_map> shadow_map;  // nullptr where the driver refuses one
    std::unique_ptr<gl_still_picture> still_picture;  // nullptr when not kept
  };
  gl_renderer(window& target, bool software, bool multisample, bool software_presets, still_restore restore,
              passes p);
  void report_gl_errors();
  // What becomes of the still instances this frame (gl_mesh_pass.h), and
  // the key of their picture where it is kept.
  gl_mesh_pass::still_part still_part_for(const scene_draw_list& scene, const quality_preset& preset, bool shadow_map,
                                          std::uint64_t& key);
  void keep_one_frame_in_flight();
  // Presents the frame that end_frame left drawing, if any.
  void present_last_frame();

  window& window_;
  std::unique_ptr<gl_mesh_pass> meshes_;
  std::unique_ptr<gl_line_pass> lines_;
  std::unique_ptr<gl_ui_pass> ui_;
  std::unique_ptr<gl_scene_target> scene_target_;
  std::unique_ptr<gl_backdrop_pass> backdrop_;
  std::unique_ptr<gl_contact_shadow_pass> contact_shadows_;
  std::unique_ptr<gl_shadow_map> shadow_map_;
  std::unique_ptr<gl_still_picture> still_picture_;
  still_restore still_restore_ = still_restore::copy;
  gl_textures textures_;
  // The texture states still to meet (shader_warm_up.h), drawn a few a frame
  // from the first; empty on a GPU.
  static constexpr std::size_t warm_up_per_frame = 1;
  bool warm_up_started_ = false;
  std::vector<ui_quad> warm_up_quads_;
  std::vector<texture_id> warm_up_textures_;
  void warm_up();
  bool software_ = false;
  bool software_presets_ = false;  // quality_preset_for(level, true)
  bool multisample_ = true;
  frame_sequence sequence_;
  int quality_ = highest_quality;
  glm::ivec2 viewport_{0};  // the picture's size
  frame_area area_;
  glm::vec4 clear_colour_{0.0f};
  frame_stats stats_, last_stats_;
  bool reported_gl_error_ = false;
  GLsync last_frame_drawn_ = nullptr;  // the fence after the last present
  bool present_pending_ = false;       // a frame ended and not yet presented
};

}  // namespace engine::render
