// Draws the UI: turns the laid-out trees of a ui_system into the renderer's
// quads, in draw order, as a layer of the render system. Per object, its
// image first (sprite, picture or plain tint, times a button's tint), then
// its label's text, placed in its rectangle by alignment.
//
// Atlases load by name from the world's generated-assets folder on first
// use, through the atlas library the painter shares with other layers. A sprite that its atlas lacks is logged once and drawn as the tint
// alone; an atlas that cannot load is logged once (by the loader) and its
// sprites are drawn the same way. Fully transparent images are skipped.
//
// Textures of pictures live as long as the picture does (they are freed at
// the first frame after the last image lets go of it); text textures are
// cached per text and size (render/text_cache.h). Must not outlive its
// renderer. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/render/render_system.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/text_cache.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

class image;
class text_label;

// The style `label` is drawn in as `e` lays it out: its font size scaled
// with the canvas (fitted to its rectangle when it shrinks), its wrap
// width, alignment and line spacing. Size 0: too small to draw.
render::text_style label_style(const ui_element& e, const text_label& label, render::text_rasterizer& fonts);

class ui_painter final : public render::ui_layer {
 public:
  ui_painter(ui_system& ui, render::renderer& r, render::text_rasterizer& fonts, render::atlas_library& atlases);

  void build_quads(world& w, glm::ivec2 viewport, std::vector<render::ui_quad>& out) override;

  std::size_t picture_textures() const { return pictures_.size(); }

 private:
  struct picture_texture {
    std::weak_ptr<const render::rgba_image> source;
    render::owned_texture texture;
  };

  void add_image(const world& w, const ui_element& e, const image& img,
                 std::vector<render::ui_quad>& out);
  void add_text(const ui_element& e, const text_label& label, std::vector<render::ui_quad>& out);
  // The sprite as `drawn_size` drawable pixels (told to the atlas library).
  std::optional<render::sprite_frame> find_sprite(const world& w, const sprite& s, const object& where,
                                                  glm::vec2 drawn_size);
  render::texture_id texture_of(const std::shared_ptr<const render::rgba_image>& picture);

  ui_system& ui_;
  render::renderer& renderer_;
  render::text_rasterizer& fonts_;
  render::text_cache texts_;
  render::atlas_library& atlases_;
  glm::vec2 drawable_per_screen_{1.0f};  // this frame's viewport over the layout's screen
  std::set<std::string, std::less<>> reported_;
  std::map<const render::rgba_image*, picture_texture> pictures_;
};

}  // namespace engine::ui
