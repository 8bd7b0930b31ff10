/*
 * Measures a laid-out screen and returns its faults as text, an empty list meaning none were
 * found. One pass over the UI elements checks picture shapes, then for each label that is not
 * covered its fit and its contrast, and keeps the rendered text. A second pass compares the kept
 * texts pair by pair for touching ink, and a third gathers the buttons and sliders a tap reaches
 * and checks their size and place. The passes rely on elements being listed in drawing order,
 * later ones on top. Boxes are in screen pixels with y growing upwards.
 */
#include "screen_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_painter.h"
#include "services/ads/banner_size.h"

namespace layout_test {

namespace {

constexpr float slack = 2.0f;  // screen pixels a text may spill from rounding

struct box {
  glm::vec2 min, max;
  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  // The shared part must exceed "by" on both axes, so neighbours that touch or cross by rounding
  // do not count: 0..100 and 99.6..200 share 0.4 and pass.
  bool overlaps(const box& o, float by = 0.5f) const {
    return std::min(max.x, o.max.x) - std::max(min.x, o.min.x) > by &&
           std::min(max.y, o.max.y) - std::max(min.y, o.min.y) > by;
  }
};

// The corners are sorted again after the transform, since a negative scale swaps them and would
// give a negative size.
box screen_box_of(const engine::ui::ui_element& e) {
  const glm::vec4 a = e.to_screen * glm::vec4(e.local.min, 0, 1), b = e.to_screen * glm::vec4(e.local.max, 0, 1);
  return {glm::min(glm::vec2(a), glm::vec2(b)), glm::max(glm::vec2(a), glm::vec2(b))};
}

// Screen pixels per local unit on each axis, read as the lengths of the transform's first two
// columns.
glm::vec2 scale_of(const engine::ui::ui_element& e) {
  return {glm::length(glm::vec2(e.to_screen[0])), glm::length(glm::vec2(e.to_screen[1]))};
}

// Sprites meant to be drawn at any proportion, left out of the picture shape check.
bool stretches(const std::string& sprite) { return sprite == "button" || sprite == "panel" || sprite == "white"; }

// Undoes the sRGB curve, so it expects an encoded component in 0..1; the weights in luminance()
// apply to linear light.
double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(glm::vec3 c) {
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

}  // namespace

// The order of the colours does not matter. White on black gives 1.05 / 0.05 = 21, equal colours
// give 1; the 0.05 also keeps the divisor above zero.
double contrast_ratio(glm::vec3 a, glm::vec3 b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Worked out from the screen and safe area alone, for a full-width banner at the bottom, so the
// space is checked whether or not an ad is showing.
services::screen_box screen_check::banner() const {
  const glm::vec2 screen(float(w.platform().screen_width), float(w.platform().screen_height));
  const services::banner_on_screen b{0, "", services::anchored_adaptive_size(services::ad_size::full_width, screen),
                                     services::ad_position::bottom};
  return services::banner_box(b, screen, services::safe_box(w.platform(), screen));
}

std::vector<std::string> screen_check::faults() const {
  std::vector<std::string> out;
  const std::vector<engine::ui::ui_element> els = ui.elements();
  const glm::vec2 screen(float(w.platform().screen_width), float(w.platform().screen_height));
  const float dp = services::pixels_per_dp(screen);
  const services::screen_box ad = banner();
  const box banner_box{ad.min, ad.max};
  const services::screen_box safe = services::safe_box(w.platform(), screen);

  // The colour an element's image shows at a screen point (tint times the
  // sprite's pixel there), with its opacity.
  const auto colour_at = [&](const engine::ui::ui_element& e, const engine::ui::image& img,
                             glm::vec2 p) -> std::optional<glm::vec4> {
    glm::vec2 local;
    if (!engine::ui::to_local(e, p, local)) return std::nullopt;
    if (local.x < e.local.min.x || local.y < e.local.min.y || local.x > e.local.max.x || local.y > e.local.max.y)
      return std::nullopt;
    glm::vec4 c = img.colour();
    if (!img.sprite().empty() && img.sprite().atlas == atlas.name()) {
      if (auto r = atlas.find(img.sprite().name)) {
        const glm::vec2 uv = (local - e.local.min) / e.local.size();
        const int x = std::clamp(r->x + int(uv.x * float(r->w)), r->x, r->x + r->w - 1);
        // Atlas rows run downwards while local y runs upwards, hence the flip. The clamp keeps the
        // far edge inside the sprite: with w = 64, uv.x = 1 gives 64 and is held at 63, so no
        // neighbour's pixel is read.
        const int y = std::clamp(r->y + int((1.0f - uv.y) * float(r->h)), r->y, r->y + r->h - 1);
        const std::uint8_t* px = atlas.pixels().at(x, y);
        c *= glm::vec4(px[0], px[1], px[2], px[3]) / 255.0f;
      }
    }
    return c;
  };

  struct inked {
    std::string path;
    box at;  // the text block's place on the screen
    engine::render::rgba_image ink;
  };
  std::vector<inked> texts;

  for (std::size_t i = 0; i < els.size(); ++i) {
    const engine::ui::ui_element& e = els[i];
    const std::string path = e.obj->path();
    const box b = screen_box_of(e);

    if (const auto* img = e.obj->get<engine::ui::image>();
        img && !img->sprite().empty() && !stretches(img->sprite().name) && img->colour().a > 0.0f) {
      if (auto r = atlas.find(img->sprite().name)) {
        // Compares width to height ratios, so uniform scaling passes. A 200x100 sprite drawn at
        // 210x100 gives 2.1 / 2 = 1.05 and is reported; 206x100 gives 1.03 and is not.
        const float want = float(r->w) / float(r->h), have = b.size().x / b.size().y;
        if (std::abs(have / want - 1.0f) > 0.04f)
          out.push_back(path + ": picture \"" + img->sprite().name + "\" drawn at " + std::to_string(have / want) +
                        " of its width");
      }
    }

    const auto* label = e.obj->get<engine::ui::text_label>();
    // A label under a panel (or its veil) drawn over its middle is not on
    // this screen.
    const auto uncovered = [&] {
      // Only elements after this one can cover it. An image at least 0.3 opaque over the label's
      // centre is enough to skip the label.
      for (std::size_t k = i + 1; k < els.size(); ++k)
        if (const auto* over = els[k].obj->get<engine::ui::image>())
          if (const auto c = colour_at(els[k], *over, b.centre()); c && c->a >= 0.3f) return false;
      return true;
    };
    if (label && !label->text().empty() && label->colour().a > 0.0f && uncovered()) {
      const glm::vec2 scale = scale_of(e);
      // As the game draws it, shrunk to fit where the label shrinks.
      const engine::render::text_style style = engine::ui::label_style(e, *label, fonts);
      const engine::render::rgba_image block = fonts.render(label->text(), style);
      float widest = 0;
      // The lines are already broken, so each is measured without wrapping; a word too long for
      // the box then shows its full width.
      engine::render::text_style one_line = style;
      one_line.wrap_width = 0;
      for (const std::string& line : fonts.lines(label->text(), style))
        widest = std::max(widest, float(fonts.render(line, one_line).width));
      {
        // The block is in screen pixels but is placed in the element's local units, so it is
        // divided by the scale here and transformed back below.
        const glm::vec2 size = glm::vec2(block.width, block.height) / scale;
        const engine::render::placed_rect at = engine::render::place_text_block(
            size, e.local.min, e.local.max, style.align,
            label->alignment().v == engine::ui::text_alignment::vertical::top      ? engine::render::v_align::top
            : label->alignment().v == engine::ui::text_alignment::vertical::bottom ? engine::render::v_align::bottom
                                                                                  : engine::render::v_align::middle);
        const glm::vec4 lo = e.to_screen * glm::vec4(at.min, 0, 1), hi = e.to_screen * glm::vec4(at.max, 0, 1);
        texts.push_back({path, {glm::min(glm::vec2(lo), glm::vec2(hi)), glm::max(glm::vec2(lo), glm::vec2(hi))}, block});
      }
      if (widest > b.size().x + slack || float(block.height) > b.size().y + slack)
        out.push_back(path + ": \"" + label->text() + "\" needs " + std::to_string(int(widest)) + "x" +
                      std::to_string(block.height) + " px, its box is " + std::to_string(int(b.size().x)) + "x" +
                      std::to_string(int(b.size().y)));
      // What lies behind the text, averaged over its box.
      glm::vec3 sum(0.0f);
      // Samples a 5 by 3 grid inside the box, off its edges: a 300x80 box is read at x 50 to 250
      // and y 20, 40 and 60.
      int seen = 0;
      for (int gx = 1; gx <= 5; ++gx)
        for (int gy = 1; gy <= 3; ++gy) {
          const glm::vec2 p = b.min + b.size() * glm::vec2(float(gx) / 6.0f, float(gy) / 4.0f);
          std::optional<glm::vec3> behind;
          for (std::size_t k = 0; k < i; ++k) {
            const auto* under = els[k].obj->get<engine::ui::image>();
            if (!under) continue;
            const auto c = colour_at(els[k], *under, p);
            if (!c || c->a <= 0.0f) continue;
            // Over the 3D view or nothing, a middle grey.
            const glm::vec3 below = behind.value_or(glm::vec3(0.5f));
            // Images are blended from back to front, as they are drawn: white at half opacity over
            // the grey gives 0.5 * 0.5 + 1 * 0.5 = 0.75.
            behind = below * (1.0f - c->a) + glm::vec3(*c) * c->a;
          }
          if (behind) {
            sum += *behind;
            ++seen;
          }
        }
      // Points with no image behind them are left out of the average, and a label with none at all
      // gets no contrast check.
      if (seen > 0) {
        const double ratio = contrast_ratio(glm::vec3(label->colour()), sum / float(seen));
        if (ratio < 4.5)
          out.push_back(path + ": \"" + label->text() + "\" stands out " + std::to_string(ratio) +
                        ":1 from what lies behind it");
      }
    }
  }

  // Two texts that run into each other: ink of one where the other has ink.
  const auto ink_at = [](const inked& t, glm::vec2 p) {
    const glm::vec2 uv = (p - t.at.min) / t.at.size();
    const int x = int(uv.x * float(t.ink.width)), y = int((1.0f - uv.y) * float(t.ink.height));
    if (x < 0 || y < 0 || x >= t.ink.width || y >= t.ink.height) return false;
    // Alpha runs to 255; the faint edges of smoothed glyphs do not count as ink.
    return t.ink.at(x, y)[3] > 96;
  };
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const inked &a = texts[i], &t = texts[j];
      if (!a.at.overlaps(t.at)) continue;
      // Only the rectangle both blocks share is walked, one screen pixel at a time. Boxes may
      // overlap freely where they are empty; more than 4 pixels inked by both make a fault.
      const glm::vec2 lo = glm::max(a.at.min, t.at.min), hi = glm::min(a.at.max, t.at.max);
      int both = 0;
      for (float y = lo.y; y < hi.y; y += 1.0f)
        for (float x = lo.x; x < hi.x; x += 1.0f) both += ink_at(a, {x, y}) && ink_at(t, {x, y});
      if (both > 4) out.push_back(a.path + " and " + t.path + ": their texts run into each other");
    }

  // The touch targets a finger reaches: buttons and sliders whose middle a
  // tap lands on.
  struct target {
    std::string path;
    box b;
  };
  std::vector<target> targets;
  for (const engine::ui::ui_element& e : els) {
    const auto* button = e.obj->get<engine::ui::button>();
    const auto* slider = e.obj->get<engine::ui::slider>();
    if (!(button && button->interactable()) && !slider) continue;
    const box b = screen_box_of(e);
    const glm::vec2 c = b.centre();
    if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;  // off the screen (a card waiting to slide in)
    // The UI's own hit test decides: a control whose centre tap goes to something else is no
    // target now. Both pointers must match, so a plain button also requires that no slider was
    // hit.
    const engine::ui::ui_hit hit = ui.hit(c);
    if (hit.on_button != button || hit.on_slider != slider) continue;
    targets.push_back({e.obj->path(), b});
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const target& t = targets[i];
    // The smaller side counts, with half a pixel for rounding: at 3 pixels per dp the least is 144
    // - 0.5 = 143.5 pixels.
    if (std::min(t.b.size().x, t.b.size().y) < 48.0f * dp - 0.5f)
      out.push_back(t.path + ": a touch target of " + std::to_string(int(t.b.size().x / dp)) + "x" +
                    std::to_string(int(t.b.size().y / dp)) + " dp, under 48 dp");
    if (t.b.overlaps(banner_box)) out.push_back(t.path + ": under the banner");
    if (t.b.min.x < safe.min.x - 0.5f || t.b.min.y < safe.min.y - 0.5f || t.b.max.x > safe.max.x + 0.5f ||
        t.b.max.y > safe.max.y + 0.5f)
      out.push_back(t.path + ": outside the safe area");
    // Starting at i + 1 reports each overlapping pair once and never compares a target with
    // itself.
    for (std::size_t j = i + 1; j < targets.size(); ++j)
      if (t.b.overlaps(targets[j].b)) out.push_back(t.path + " and " + targets[j].path + " overlap");
  }
  return out;
}

}  // namespace layout_test
