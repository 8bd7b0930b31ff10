#include "app/render_stack.h"

#include "engine/core/log.h"

namespace pelmo_app {

std::unique_ptr<render_stack> render_stack::open(engine::world& w, engine::ui::ui_system& ui,
                                                 services::house_ad_network& ads) {
  auto win = engine::render::window::open();
  if (!win) return nullptr;
  auto gl = engine::render::gl_renderer::create(*win);
  if (!gl) return nullptr;
  return std::unique_ptr<render_stack>(new render_stack(w, ui, ads, std::move(win), std::move(gl)));
}

render_stack::render_stack(engine::world& w, engine::ui::ui_system& ui,
                           services::house_ad_network& ads,
                           std::unique_ptr<engine::render::window> win,
                           std::unique_ptr<engine::render::gl_renderer> gl)
    : world_(w), ui_(ui), window_(std::move(win)), renderer_(std::move(gl)) {
  drawing_ = std::make_unique<engine::render::render_system>(
      *renderer_, [this] { return window_->drawable_size(); });
  fonts_ = std::make_unique<engine::render::text_rasterizer>();
  painter_ = std::make_unique<engine::ui::ui_painter>(ui, *renderer_, *fonts_);
  drawing_->add_layer(*painter_);
  ads_layer_ = std::make_unique<services::house_ad_layer>(w, ads, *renderer_, *fonts_);
  drawing_->add_layer(*ads_layer_);
  w.add_system(*this);
  w.add_system(*drawing_);
  update_screen(w);
}

render_stack::~render_stack() {
  world_.remove_system(*drawing_);
  world_.remove_system(*this);
  drawing_.reset();
  ads_layer_.reset();
  painter_.reset();  // its textures go before the renderer
  fonts_.reset();
  renderer_.reset();  // before its window
  window_.reset();
}

void render_stack::update_screen(engine::world& w) {
  engine::platform_info& p = w.platform();
  const glm::ivec2 size = window_->drawable_size();
  p.screen_width = size.x;
  p.screen_height = size.y;
  if (!p.safe_area_overridden) p.safe_area = {0, 0, float(size.x), float(size.y)};
}

void render_stack::poll_input(engine::world& w) {
  using engine::render::input_kind;
  for (const auto& e : window_->poll_events()) {
    if (ads_layer_->handle_pointer(e)) continue;  // an ad on the screen took it
    switch (e.kind) {
      case input_kind::pointer_down:
        if (e.button == 1) ui_.pointer_down(e.position);
        break;
      case input_kind::pointer_move: ui_.pointer_move(e.position); break;
      case input_kind::pointer_up:
        if (e.button == 1) ui_.pointer_up(e.position);
        break;
      case input_kind::quit:
        quit_ = true;
        w.request_quit();
        break;
      case input_kind::resized: update_screen(w); break;
      case input_kind::minimised: w.notify_pause(true); break;
      case input_kind::restored: w.notify_pause(false); break;
      default: break;
    }
  }
}

}  // namespace pelmo_app
