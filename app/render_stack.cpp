/*
 * Sets up drawing over either a window or a frame recorder, and passes the window's events on to
 * the ads, the UI and the world. Both factories end in one constructor, which registers two
 * systems with the world: the stack itself and the render system that draws the layers. They share
 * area_, the picture's rectangle: update_screen sets it, drawing reads it and pointer positions
 * are converted with it. A recording stack has a null window_ and takes no input.
 */
#include "app/render_stack.h"

#include <filesystem>

#include "engine/core/log.h"

namespace pelmo_app {
namespace {

// The biggest of the icons the asset tool draws; the desktop scales it.
engine::render::rgba_image window_icon(const engine::world& w) {
  // A missing or unreadable file is only logged: the empty image goes into the options and the
  // window is opened all the same.
  const std::filesystem::path file = w.paths().generated / "icons" / "pelmo-256.png";
  std::string why;
  if (auto icon = engine::render::read_image_file(file, &why)) return std::move(*icon);
  engine::log_error("window: no icon: " + why);
  return {};
}

}  // namespace

std::unique_ptr<render_stack> render_stack::open(engine::world& w, engine::ui::ui_system& ui,
                                                 services::house_ad_network& ads) {
  engine::render::window_options options;
  options.app_id = PELMO_APP_ID;
  options.icon = window_icon(w);
  auto win = engine::render::window::open(options);
  if (!win) return nullptr;
  auto gl = engine::render::gl_renderer::create(*win);
  if (!gl) return nullptr;
  return std::unique_ptr<render_stack>(new render_stack(w, ui, ads, std::move(win), std::move(gl)));
}

std::unique_ptr<render_stack> render_stack::open_recording(engine::world& w, engine::ui::ui_system& ui,
                                                           services::house_ad_network& ads,
                                                           const std::filesystem::path& folder) {
  auto recorder = std::make_unique<engine::render::recording_renderer>();
  if (!recorder->open(folder)) return nullptr;
  engine::render::recording_renderer* r = recorder.get();
  auto stack = std::unique_ptr<render_stack>(new render_stack(w, ui, ads, nullptr, std::move(recorder)));
  stack->recording_ = r;
  // Due at once, so the first render call records a frame.
  stack->next_recorded_frame_ = w.time().game_time;
  return stack;
}

render_stack::render_stack(engine::world& w, engine::ui::ui_system& ui,
                           services::house_ad_network& ads,
                           std::unique_ptr<engine::render::window> win,
                           std::unique_ptr<engine::render::renderer> r)
    : world_(w), ui_(ui), ads_(ads), window_(std::move(win)), renderer_(std::move(r)) {
  // The render system asks for the area through this callback, so a later update_screen need not
  // tell it. The callback holds `this`, so the stack must stay at one address.
  drawing_ = std::make_unique<engine::render::render_system>(*renderer_, [this] { return area_; });
  fonts_ = std::make_unique<engine::render::text_rasterizer>();
  atlases_ = std::make_unique<engine::render::atlas_library>(*renderer_);
  painter_ = std::make_unique<engine::ui::ui_painter>(ui, *renderer_, *fonts_, *atlases_);
  drawing_->add_layer(*painter_);
  ads_layer_ = std::make_unique<services::house_ad_layer>(w, ads, *renderer_, *fonts_, *atlases_);
  drawing_->add_layer(*ads_layer_);
  w.add_system(*this);
  w.add_system(*drawing_);
  // With a window, poll_input repeats this every frame; a recording stack returns early there, so
  // this is its one update.
  update_screen(w);
}

render_stack::~render_stack() {
  // The world must let go of both systems before their parts are destroyed. drawing_ then goes
  // before the layers it was given, which the members' reverse order of declaration would not do.
  world_.remove_system(*drawing_);
  world_.remove_system(*this);
  drawing_.reset();
  ads_layer_.reset();
  painter_.reset();  // its textures go before the renderer
  atlases_.reset();
  fonts_.reset();
  renderer_.reset();  // before its window
  window_.reset();
}

glm::ivec2 render_stack::drawable_size() const {
  if (window_) return window_->drawable_size();
  const engine::render::window_options first_size;
  return {first_size.width, first_size.height};
}

void render_stack::update_screen(engine::world& w) {
#ifdef PELMO_WEB
  area_ = engine::render::phone_screen(drawable_size(), picture_shape);
#else
  area_ = engine::render::letterbox(drawable_size(), picture_shape);
#endif
  engine::platform_info& p = w.platform();
  p.screen_width = area_.size.x;
  p.screen_height = area_.size.y;
  // An overridden safe area is kept as it is, even when the screen size changes.
  if (!p.safe_area_overridden) p.safe_area = {0, 0, float(area_.size.x), float(area_.size.y)};
}

void render_stack::toggle_fullscreen() { window_->set_fullscreen(!window_->fullscreen()); }

// F11 is handled before the check for an ad, so it works over one, and its repeats are dropped so
// that holding it does not switch back and forth. Its release still goes on to ui_.key_up.
void render_stack::handle_key(const engine::render::input_event& e) {
  using engine::render::input_kind;
  if (e.kind == input_kind::key_down && e.key_name == "F11") {
    if (!e.repeat) toggle_fullscreen();
    return;
  }
  // A full-screen ad covers the game: its keys would act on what is hidden.
  const bool covered = ads_.shown_ad() || ads_.inspector_open();
  if (e.kind == input_kind::wheel) {
    if (!covered) ui_.wheel(e.wheel);
  } else if (e.kind == input_kind::key_down) {
    if (!covered && !e.repeat) ui_.key_down(e.key_name);
  } else {
    ui_.key_up(e.key_name);  // always: a key held into an ad must let go
  }
}

void render_stack::render(engine::world& w) {
  if (!recording_ || w.time().game_time < next_recorded_frame_) return;
  recording_->record_next_frame(w.time().game_time);
  // Counts from the due time and not the present one, so lateness does not add up: due at 5.0 and
  // recorded at 5.02, the next is due at 6.0.
  next_recorded_frame_ += 1.0;
}

void render_stack::poll_input(engine::world& w) {
  using engine::render::input_kind;
  if (!window_) return;
  // Every frame: a drawable can change without a resize (a move to a screen
  // of another scale).
  update_screen(w);
  const glm::ivec2 window_size = window_->size();
  for (auto e : window_->poll_events()) {
    // Converted before the ad layer sees the event, so ads and UI both get picture coordinates.
    if (e.kind == input_kind::pointer_down || e.kind == input_kind::pointer_up ||
        e.kind == input_kind::pointer_move)
      e.position = engine::render::window_to_picture(e.position, window_size, area_);
    if (ads_layer_->handle_pointer(e)) continue;  // an ad on the screen took it
    switch (e.kind) {
      case input_kind::pointer_down:
        if (e.button == 1) ui_.pointer_down(e.position);
        break;
      case input_kind::pointer_move: ui_.pointer_move(e.position); break;
      case input_kind::pointer_up:
        if (e.button == 1) ui_.pointer_up(e.position);
        break;
      case input_kind::key_down:
      case input_kind::key_up:
      case input_kind::wheel: handle_key(e); break;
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
