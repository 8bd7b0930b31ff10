/*
 * Converts the laid-out elements into quads, working in layout pixels and rescaling to drawable
 * pixels at the end. Each build first drops textures of dead pictures, then walks the elements in
 * draw order and appends image and text quads. Sizes that must be known in advance, for sprites,
 * use drawable_per_screen_, which is set before the walk. Text is measured in screen pixels and
 * divided back into the label's own space for placing, so that quad_of serves both kinds of quad.
 */
#include "engine/ui/ui_painter.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace engine::ui {

namespace {

// The screen quad of a rectangle in an element's own space: its centre
// goes through the element's matrix, its size is scaled by the matrix's
// axes, and the turn of the x axis is the quad's rotation.
render::ui_quad quad_of(const ui_element& e, const rect& part) {
  const glm::vec2 x_axis(e.to_screen[0]), y_axis(e.to_screen[1]);
  const glm::vec2 centre(e.to_screen * glm::vec4(part.centre(), 0.0f, 1.0f));
  // The matrix's column lengths are its scales, so a 100 by 40 part at scale 2 gets a half size of
  // (100, 40). min and max describe the box before it is turned.
  const glm::vec2 half = part.size() * glm::vec2(glm::length(x_axis), glm::length(y_axis)) * 0.5f;
  render::ui_quad q;
  q.min = centre - half;
  q.max = centre + half;
  q.rotation_degrees = glm::degrees(std::atan2(x_axis.y, x_axis.x));
  return q;
}

render::h_align horizontal_of(text_alignment a) {
  switch (a.h) {
    case text_alignment::horizontal::left: return render::h_align::left;
    case text_alignment::horizontal::right: return render::h_align::right;
    default: return render::h_align::centre;
  }
}

render::v_align vertical_of(text_alignment a) {
  switch (a.v) {
    case text_alignment::vertical::top: return render::v_align::top;
    case text_alignment::vertical::bottom: return render::v_align::bottom;
    default: return render::v_align::middle;
  }
}

}  // namespace

ui_painter::ui_painter(ui_system& ui, render::renderer& r, render::text_rasterizer& fonts,
                       render::atlas_library& atlases)
    : ui_(ui), renderer_(r), fonts_(fonts), texts_(r, fonts), atlases_(atlases) {}

void ui_painter::build_quads(world& w, glm::ivec2 viewport, std::vector<render::ui_quad>& out) {
  // This must come before any lookup: the map is keyed by address, and a new picture allocated
  // where a dead one was would otherwise find the old texture.
  std::erase_if(pictures_, [](const auto& p) { return p.second.source.expired(); });
  const platform_info& screen = w.platform();
  // A 2560 wide viewport over a 1280 wide screen gives 2. An unknown screen size falls back to 1,
  // which also avoids dividing by zero.
  drawable_per_screen_ = screen.screen_width > 0 && screen.screen_height > 0
                             ? glm::vec2(viewport) / glm::vec2(screen.screen_width, screen.screen_height)
                             : glm::vec2(1.0f);
  // out may already hold quads when this is called; only those from this index on are rescaled
  // below.
  const std::size_t first = out.size();
  for (const ui_element& e : ui_.elements()) {
    if (e.local.size().x <= 0.0f || e.local.size().y <= 0.0f) continue;
    if (const auto* img = e.obj->get<image>()) add_image(w, e, *img, out);
    if (const auto* label = e.obj->get<text_label>()) add_text(e, *label, out);
  }
  texts_.end_frame();
  // Layout is in screen pixels; the drawable may have more of them.
  const platform_info& p = w.platform();
  if (p.screen_width > 0 && p.screen_height > 0 &&
      (viewport.x != p.screen_width || viewport.y != p.screen_height)) {
    const glm::vec2 k(float(viewport.x) / float(p.screen_width), float(viewport.y) / float(p.screen_height));
    for (std::size_t i = first; i < out.size(); ++i) {
      out[i].min *= k;
      out[i].max *= k;
    }
  }
}

void ui_painter::add_image(const world& w, const ui_element& e, const image& img,
                           std::vector<render::ui_quad>& out) {
  glm::vec4 colour = img.colour();
  if (const auto* b = e.obj->get<button>()) colour *= b->tint();
  if (colour.a <= 0.0f) return;
  render::ui_quad q = quad_of(e, e.local);
  q.colour = colour;
  // A picture wins over a sprite. With neither, or when the sprite isn't found, the quad keeps its
  // default texture and shows the colour.
  if (img.picture()) {
    q.texture = texture_of(img.picture());
  } else if (!img.sprite().empty()) {
    const glm::vec2 to_screen(glm::length(glm::vec2(e.to_screen[0])), glm::length(glm::vec2(e.to_screen[1])));
    if (auto frame = find_sprite(w, img.sprite(), *e.obj, e.local.size() * to_screen * drawable_per_screen_)) {
      q.texture = frame->texture;
      q.uv = frame->uv;
    }
  }
  out.push_back(q);
}

// Sizes come out in screen pixels: font size 20 on an element scaled by 1.5 vertically gives 30.
// Size 0 tells add_text to stop before it divides by the scale, which is why a zero x scale ends
// here too.
render::text_style label_style(const ui_element& e, const text_label& label, render::text_rasterizer& fonts) {
  const glm::vec2 scale(glm::length(glm::vec2(e.to_screen[0])), glm::length(glm::vec2(e.to_screen[1])));
  render::text_style style;
  style.size = static_cast<int>(std::lround(float(label.font_size()) * scale.y));
  if (style.size < 1 || scale.x <= 0.0f) {
    style.size = 0;
    return style;
  }
  const glm::vec2 box = e.local.size() * scale;
  style.wrap_width = label.wraps() ? static_cast<int>(std::lround(box.x)) : 0;
  style.align = horizontal_of(label.alignment());
  style.line_spacing = label.line_spacing();
  // Shrinking may go down to a third of the scaled size but not below 1: 30 may fall to 10, while
  // 2 / 3 is 0 and becomes 1. The box is rounded down so that the text is fitted to whole pixels
  // inside it.
  if (label.shrinks())
    style.size = fonts.fitting_size(label.text(), style, glm::ivec2(glm::floor(box)), std::max(1, style.size / 3));
  return style;
}

void ui_painter::add_text(const ui_element& e, const text_label& label,
                          std::vector<render::ui_quad>& out) {
  if (label.text().empty() || label.colour().a <= 0.0f) return;
  const glm::vec2 scale(glm::length(glm::vec2(e.to_screen[0])), glm::length(glm::vec2(e.to_screen[1])));
  const render::text_style style = label_style(e, label, fonts_);
  if (style.size < 1) return;
  const render::text_texture t = texts_.get(label.text(), style);
  if (!t.texture) return;
  // The block in the label's own space, placed in its rectangle.
  const glm::vec2 block = glm::vec2(t.size) / scale;
  // Dividing by the scale undoes what quad_of multiplies back in: a texture 120 pixels wide at
  // scale 2 is placed as 60 units and drawn 120 wide.
  const render::placed_rect at = render::place_text_block(block, e.local.min, e.local.max,
                                                          style.align, vertical_of(label.alignment()));
  render::ui_quad q = quad_of(e, {at.min, at.max});
  q.colour = label.colour();
  q.texture = t.texture;
  out.push_back(q);
}

std::optional<render::sprite_frame> ui_painter::find_sprite(const world& w, const sprite& s,
                                                            const object& where, glm::vec2 drawn_size) {
  // An atlas that did not load was reported by the loader.
  const render::sprite_atlas* atlas = atlases_.get(w.paths().generated, s.atlas);
  if (!atlas) return std::nullopt;
  auto frame = atlases_.sprite(*atlas, s.name);
  // The scale reported is the geometric mean of both axes: a 100 by 100 frame drawn 200 by 50
  // counts as sqrt(2 * 0.5) = 1. The size check keeps the division defined.
  if (frame && frame->size.x > 0.0f && frame->size.y > 0.0f)
    atlases_.drawn(*atlas, s.name, std::sqrt(drawn_size.x / frame->size.x * drawn_size.y / frame->size.y));
  // insert().second is true just the first time this sprite's text is seen, which keeps the log to
  // one line instead of one per frame.
  if (!frame && reported_.insert(s.to_field_text()).second)
    log_error("image on \"" + where.path() + "\": atlas \"" + s.atlas + "\" has no sprite \"" +
              s.name + "\"; drawn as its colour");
  return frame;
}

render::texture_id ui_painter::texture_of(const std::shared_ptr<const render::rgba_image>& picture) {
  auto it = pictures_.find(picture.get());
  if (it == pictures_.end()) {
    // The entry holds the picture weakly, so the cache doesn't keep it alive, and owns the
    // texture, so erasing the entry lets go of it.
    picture_texture made{picture, render::owned_texture(renderer_, renderer_.create_texture(*picture, render::texture_use::scaled))};
    it = pictures_.emplace(picture.get(), std::move(made)).first;
  }
  return it->second.texture.get();
}

}  // namespace engine::ui
