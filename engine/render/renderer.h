// What draws a frame: a 3D pass of instanced meshes and lines, then a UI
// pass of screen-space quads. Two back ends: gl_renderer (OpenGL 3.3 core)
// and null_renderer (draws nothing, costs nothing; --headless).
//
// Order in a frame: begin_frame, at most one draw_scene, any number of
// draw_ui (each over what is there), optionally capture, then end_frame,
// which presents. A call out of this order is logged and ignored.
// Threads: the thread that made the renderer (the main thread) calls
// everything. Textures live until destroy_texture or the renderer's end.
#pragma once

#include <optional>
#include <span>

#include <glm/glm.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/frame_area.h"
#include "engine/render/image.h"
#include "engine/render/model_file.h"
#include "engine/render/texture_id.h"

namespace engine::render {

// What the last finished frame cost, for tests and benchmarks.
struct frame_stats {
  int mesh_draw_calls = 0;  // one per mesh and level present in the frame (twice if some are see-through)
  int shadow_draw_calls = 0;  // into the shadow map, at the highest quality
  int shadow_triangles = 0;   // drawn into the shadow map
  int contact_shadows = 0;  // soft shadows drawn under bodies, below the highest quality
  int mesh_instances = 0;
  int triangles = 0;        // of meshes and lines
  int ui_draw_calls = 0;    // one per run of quads sharing a texture and its sampling (or plain)
  int ui_quads = 0;
  // The still instances' kept picture (gl_still_picture.h): drawn anew
  // this frame (0 or 1), and the instances it showed without drawing them.
  int still_pictures_drawn = 0;
  int still_instances_reused = 0;
};

class renderer {
 public:
  virtual ~renderer() = default;

  // False for a renderer that produces no pixels: callers may then skip
  // work that only feeds drawing (rasterising text, decoding pictures).
  virtual bool draws() const = 0;

  // 0, 1 or 2 (others are clamped); applied from the next frame on, with
  // no restart. See quality.h.
  virtual void set_quality(int level) = 0;
  virtual int quality() const = 0;

  // area: the drawable and where on it the picture goes (a plain size is
  // the whole drawable). Clears the picture to `clear_colour` and the bars
  // around it to black; both passes draw within the picture, at its size.
  virtual void begin_frame(const frame_area& area, glm::vec4 clear_colour) = 0;
  // drawn_over: the UI quads this frame's draw_ui calls will draw over the
  // 3D pass (they are still drawn there); the renderer may leave out of
  // the pass what opaque ones hide (rows_in_view.h).
  virtual void draw_scene(const scene_draw_list& scene, std::span<const ui_quad> drawn_over = {}) = 0;
  virtual void draw_ui(std::span<const ui_quad> quads) = 0;
  // The frame as drawn so far (after the passes, before end_frame), rows
  // from the top: the whole drawable, bars included. nullopt when nothing
  // is drawn.
  virtual std::optional<rgba_image> capture() = 0;
  virtual void end_frame() = 0;
  virtual frame_stats last_frame_stats() const = 0;

  // Keeps the model's geometry for drawing from the next frame on, for the
  // renderer's life; 0 (none) from a renderer that draws nothing.
  virtual model_id add_model(const model_data& model) = 0;

  // An empty handle, logged, if the picture cannot become a texture.
  virtual texture_id create_texture(const rgba_image& image, texture_use use) = 0;
  // Unknown or empty handles are ignored.
  virtual void destroy_texture(texture_id texture) = 0;
};

// A texture that is destroyed with its holder. Move-only; must not outlive
// its renderer.
class owned_texture {
 public:
  owned_texture() = default;
  owned_texture(renderer& r, texture_id id) : renderer_(&r), id_(id) {}
  owned_texture(owned_texture&& o) noexcept : renderer_(o.renderer_), id_(o.id_) { o.id_ = {}; }
  owned_texture& operator=(owned_texture&& o) noexcept {
    if (this != &o) {
      reset();
      renderer_ = o.renderer_;
      id_ = o.id_;
      o.id_ = {};
    }
    return *this;
  }
  owned_texture(const owned_texture&) = delete;
  owned_texture& operator=(const owned_texture&) = delete;
  ~owned_texture() { reset(); }

  texture_id get() const { return id_; }
  explicit operator bool() const { return bool(id_); }
  void reset() {
    if (renderer_ && id_) renderer_->destroy_texture(id_);
    id_ = {};
  }

 private:
  renderer* renderer_ = nullptr;
  texture_id id_;
};

}  // namespace engine::render
