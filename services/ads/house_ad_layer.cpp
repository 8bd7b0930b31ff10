/*
 * Turns the network's current state into coloured and textured quads each frame, and turns pointer
 * events back into closes and clicks on that network. No ad is kept here: drawing and hit testing
 * both ask the network afresh and lay out the boxes with the same functions. What is kept is the
 * viewport of the last build_quads(), which the hit tests reuse, and the part of an ad that a
 * press began on, which decides at release whether it counts as a tap.
 */
#include "services/ads/house_ad_layer.h"

#include <cmath>
#include <string>

namespace services {

namespace {

using engine::render::ui_quad;

constexpr glm::vec4 backdrop{1.0f, 0.93f, 0.96f, 1.0f};
constexpr glm::vec4 banner_colour{1.0f, 0.86f, 0.92f, 1.0f};
constexpr glm::vec4 ink{0.35f, 0.16f, 0.30f, 1.0f};
constexpr glm::vec4 track{0.85f, 0.78f, 0.82f, 1.0f};
constexpr glm::vec4 fill{0.95f, 0.42f, 0.62f, 1.0f};
constexpr glm::vec4 shade{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 panel{0.98f, 0.97f, 0.94f, 1.0f};
constexpr glm::vec4 white{1.0f};
// The prizes the house ad shows off: a ball chocolate, a chocolate bar and
// a gummy bear.
constexpr std::string_view showcase[] = {"1", "25", "55"};

}  // namespace

house_ad_layer::house_ad_layer(engine::world& w, house_ad_network& ads, engine::render::renderer& r,
                               engine::render::text_rasterizer& fonts, engine::render::atlas_library& atlases)
    : world_(w), ads_(ads), texts_(r, fonts), atlases_(atlases) {}

// Before the first build_quads() no drawable size is known, so the platform's screen size stands
// in.
glm::vec2 house_ad_layer::viewport() const {
  if (last_viewport_.x > 0.0f && last_viewport_.y > 0.0f) return last_viewport_;
  const auto& p = world_.platform();
  return {float(p.screen_width), float(p.screen_height)};
}

std::optional<engine::render::sprite_frame> house_ad_layer::sprite(std::string_view name, const screen_box& box) {
  const engine::render::sprite_atlas* atlas = atlases_.get(world_.paths().generated, "atlas");
  if (!atlas) return std::nullopt;
  auto frame = atlases_.sprite(*atlas, name);
  // Reports the scale as the geometric mean of the two side ratios: a 100x100 sprite in a 50x50
  // box gives 0.5. The size test keeps the divisions away from zero.
  if (frame && frame->size.x > 0.0f && frame->size.y > 0.0f)
    atlases_.drawn(*atlas, name, std::sqrt(box.size().x / frame->size.x * box.size().y / frame->size.y));
  return frame;
}

void house_ad_layer::add_sprite(std::vector<ui_quad>& out, const screen_box& box, glm::vec4 colour,
                                std::string_view name) {
  add_box(out, box, colour, sprite(name, box));
}

// Without a picture the quad keeps its default texture and uv, leaving a plain box of `colour`; a
// missing atlas or sprite ends up here the same way.
void house_ad_layer::add_box(std::vector<ui_quad>& out, const screen_box& box, glm::vec4 colour,
                             std::optional<engine::render::sprite_frame> picture) {
  ui_quad q;
  q.min = box.min;
  q.max = box.max;
  q.colour = colour;
  if (picture) {
    q.texture = picture->texture;
    q.uv = picture->uv;
  }
  out.push_back(q);
}

void house_ad_layer::add_text(std::vector<ui_quad>& out, std::string_view text, float size, glm::vec2 centre,
                              glm::vec4 colour, float max_width) {
  engine::render::text_style style;
  style.size = std::max(1, static_cast<int>(std::lround(size)));
  style.align = engine::render::h_align::centre;
  const engine::render::text_texture t = texts_.get(text, style);
  if (!t.texture) return;
  // Too long a line is drawn smaller rather than off its box.
  glm::vec2 extent(t.size);
  // A 200x24 texture under a limit of 150 becomes 150x18; a limit of 0 leaves the line at its own
  // size.
  if (max_width > 0.0f && extent.x > max_width) extent *= max_width / extent.x;
  ui_quad q;
  // Starts on a whole pixel, so that the texels of unscaled text fall on screen pixels and the
  // letters stay sharp.
  q.min = glm::floor(centre - extent * 0.5f);
  q.max = q.min + extent;
  q.colour = colour;
  q.texture = t.texture;
  out.push_back(q);
}

// Goes from back to front: banners, full-screen ad, inspector. handle_pointer() asks in the
// reverse order, so the two must change together. The viewport is stored first because
// draw_inspector() reads it through viewport().
void house_ad_layer::build_quads(engine::world& w, glm::ivec2 viewport_pixels, std::vector<ui_quad>& out) {
  last_viewport_ = glm::vec2(viewport_pixels);
  const glm::vec2 view = last_viewport_;
  const screen_box safe = safe_box(w.platform(), view);
  for (const banner_on_screen& b : ads_.visible_banners()) draw_banner(out, banner_box(b, view, safe));
  if (const auto shown = ads_.shown_ad()) draw_full_screen(out, *shown, lay_out_full_screen(view, safe));
  if (ads_.inspector_open()) draw_inspector(out, safe);
  texts_.end_frame();
}

void house_ad_layer::draw_banner(std::vector<ui_quad>& out, const screen_box& box) {
  const bool ja = world_.platform().is_japanese();
  add_box(out, box, banner_colour);
  const float h = box.size().y;
  // For a strip 360 wide and 56 high, pad is 5.6, the coin is a 44.8 square, the logo is 107.5
  // wide from x = 56, and the text gets the remaining 185.3.
  const float pad = 0.1f * h;
  add_sprite(out, {{box.min.x + pad, box.min.y + pad}, {box.min.x + h - pad, box.max.y - pad}}, white, "coin");
  const float logo_h = h - 2.0f * pad;
  const float logo_w = logo_h * 720.0f / 300.0f;
  const float logo_x = box.min.x + h;
  add_sprite(out, {{logo_x, box.min.y + pad}, {logo_x + logo_w, box.max.y - pad}}, white,
             ja ? "op_title_jp" : "op_title_en");
  const float text_left = logo_x + logo_w + pad;
  add_text(out, ja ? "お菓子のプッシャーゲーム" : "The candy prize pusher", 0.28f * h,
           {(text_left + box.max.x - pad) * 0.5f, box.centre().y}, ink, box.max.x - pad - text_left);
}

void house_ad_layer::draw_full_screen(std::vector<ui_quad>& out, const shown_ad_view& ad,
                                      const full_screen_layout& l) {
  const bool ja = world_.platform().is_japanese();
  add_box(out, l.whole, backdrop);
  // The bar empties as the countdown runs.
  add_box(out, l.countdown, track);
  // With 2 s left of 5 the fill covers 0.4 of the track; a total of 0 counts as run out, which
  // avoids dividing by it.
  const float left = ad.seconds_total > 0.0 ? float(ad.seconds_left / ad.seconds_total) : 0.0f;
  screen_box bar = l.countdown;
  bar.max.x = bar.min.x + bar.size().x * left;
  if (bar.size().x > 0.0f) add_box(out, bar, fill);
  add_box(out, l.tag, ink);
  add_text(out, ja ? "広告" : "Ad", l.tag.size().y * 0.7f, l.tag.centre(), white);
  add_sprite(out, l.logo, white, ja ? "op_title_jp" : "op_title_en");
  const float cell = l.prizes.size().x / 3.0f;
  for (int i = 0; i < 3; ++i) {
    const float x = l.prizes.min.x + cell * float(i);
    add_sprite(out, {{x, l.prizes.min.y}, {x + cell, l.prizes.max.y}}, white, showcase[i]);
  }
  // Rounded up, so 0.1 s left still reads 1 and the timer text goes only when the countdown is
  // over.
  const int seconds = static_cast<int>(std::ceil(ad.seconds_left));
  if (ad.rewarded && ad.reward_earned) {
    const float coin = l.text_size * 2.0f;
    // y grows upwards, so the coin sits above the message: with text_size 20 it is 40 high and
    // centred 36 above it.
    const glm::vec2 c = l.message + glm::vec2(0.0f, coin * 0.9f);
    add_sprite(out, {c - glm::vec2(coin * 0.5f), c + glm::vec2(coin * 0.5f)}, white, "coin");
    add_text(out, ja ? "報酬を獲得しました!" : "Reward earned!", l.text_size, l.message, ink, l.whole.size().x * 0.9f);
  } else {
    add_text(out, ja ? "コインを押して、お菓子をゲット!" : "Push the coins, win the candy!", l.text_size,
             l.message, ink, l.whole.size().x * 0.9f);
  }
  if (seconds > 0) {
    const std::string n = std::to_string(seconds);
    const std::string timer = !ad.rewarded ? n : ja ? "報酬まであと " + n + " 秒" : "Reward in " + n + " s";
    add_text(out, timer, l.text_size * 0.8f, l.timer, ink);
  }
  add_sprite(out, l.close_button, white, "close");
}

void house_ad_layer::draw_inspector(std::vector<ui_quad>& out, const screen_box& safe) {
  add_box(out, {{0.0f, 0.0f}, viewport()}, shade);
  const glm::vec2 s = safe.size();
  const screen_box box{safe.min + s * 0.06f, safe.max - s * 0.06f};
  add_box(out, box, panel);
  const float size = std::max(10.0f, 0.03f * std::min(s.x, s.y * 0.5625f));
  float y = box.max.y - size * 1.5f;
  add_text(out, "Ad inspector", size * 1.2f, {box.centre().x, y}, ink);
  for (const std::string& line : ads_.status_lines()) {
    y -= size * 1.6f;
    // Lines that would run past the panel's bottom are left out; a 360x640 safe area has room for
    // 31.
    if (y < box.min.y + size) break;
    add_text(out, line, size, {box.centre().x, y}, ink, box.size().x * 0.92f);
  }
}

// A press sets held_ and the release clears it. Closing or clicking needs both ends of the tap on
// the same part, so sliding off the close button cancels it; for the inspector any place will do.
bool house_ad_layer::handle_pointer(const engine::render::input_event& e) {
  using engine::render::input_kind;
  if (e.kind != input_kind::pointer_down && e.kind != input_kind::pointer_up &&
      e.kind != input_kind::pointer_move)
    return false;
  const glm::vec2 view = viewport();
  // Events count y from the top, the layout from the bottom: y 600 in a viewport 640 high becomes
  // 40.
  const glm::vec2 p(e.position.x, view.y - e.position.y);
  const screen_box safe = safe_box(world_.platform(), view);
  // Taken before the release clears held_, because the tests below need to know where the press
  // began.
  const held before = held_;
  if (e.kind == input_kind::pointer_up) held_ = held::nothing;

  if (ads_.inspector_open()) {
    if (e.kind == input_kind::pointer_down) held_ = held::inspector;
    if (e.kind == input_kind::pointer_up && before == held::inspector) ads_.close_inspector();
    return true;
  }
  if (ads_.shown_ad()) {
    const screen_box close = lay_out_full_screen(view, safe).close_button;
    if (e.kind == input_kind::pointer_down) held_ = close.contains(p) ? held::close_button : held::full_screen_ad;
    // A press that began before the ad appeared matches neither case: its release is swallowed
    // without closing or clicking the ad.
    if (e.kind == input_kind::pointer_up) {
      if (before == held::close_button && close.contains(p)) ads_.close_shown();
      else if (before == held::full_screen_ad && !close.contains(p)) ads_.click_shown();
    }
    return true;
  }
  for (const banner_on_screen& b : ads_.visible_banners()) {
    const bool inside = banner_box(b, view, safe).contains(p);
    if (e.kind == input_kind::pointer_down && inside) {
      held_ = held::banner;
      held_banner_ = b.id;
      return true;
    }
    if (e.kind == input_kind::pointer_up && before == held::banner && held_banner_ == b.id) {
      if (inside) ads_.click_banner(b.id);
      return true;
    }
  }
  // A press that began on an ad is this layer's until it lifts.
  return before != held::nothing && e.kind != input_kind::pointer_down;
}

}  // namespace services
