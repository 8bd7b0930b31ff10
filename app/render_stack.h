// The windowed game's drawing: a window, its OpenGL renderer and the render
// system that draws the world into it each frame, plus the window's input
// fed to the world (pointer events to the house ads first, then the UI;
// keys and the wheel to the UI's bound buttons unless an ad covers it;
// F11 full screen; quit). The house ads are drawn over the UI.
//
// The picture keeps the phone's portrait shape (9:16) in a window of any
// shape, with black bars beside or above it; the screen the game is told of
// is the picture, in the drawable's pixels (sharp on HiDPI screens), and
// pointers are mapped onto it.
//
// Minimising the window is what a phone does when the game goes to the
// background: the application is paused (no time, no physics, no sound)
// until the window is restored. Losing the keyboard focus to another window
// changes nothing: the game goes on, sound and all, and no pause is sent,
// so a player who looks at another window for a moment keeps what is open
// (a pause and resume would take away an uncollected daily bonus).
// Made only when the game has a window; headless runs never open SDL video.
// A headless run that records its frames (the automation's `record`) gets
// the same drawing over a recording renderer, at the window's first size,
// and no window.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/recording_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/render/text_rasterizer.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_system.h"
#include "services/ads/house_ad_layer.h"
#include "services/ads/house_ad_network.h"

namespace pelmo_app {

class render_stack final : public engine::world_system {
 public:
  // nullptr, with the reason logged, when no window or GL context can be had.
  // Must not outlive `ads`.
  static std::unique_ptr<render_stack> open(engine::world& w, engine::ui::ui_system& ui,
                                            services::house_ad_network& ads);
  // Writes a frame every game second into `folder` (frame_recording.h);
  // nullptr, logged, when the folder cannot be written.
  static std::unique_ptr<render_stack> open_recording(engine::world& w, engine::ui::ui_system& ui,
                                                      services::house_ad_network& ads,
                                                      const std::filesystem::path& folder);
  ~render_stack() override;

  engine::render::render_system& drawing() { return *drawing_; }
  // A recording stack has no window.
  bool has_window() const { return window_ != nullptr; }
  engine::render::window& window() { return *window_; }
  bool quit_requested() const { return quit_; }

  // The window's shape of picture, width to height.
  static constexpr glm::ivec2 picture_shape{9, 16};

  // Frame step 1: the window's events.
  void poll_input(engine::world& w) override;
  // Before the render system's turn: marks the frames to record.
  void render(engine::world& w) override;
  // Where the picture is on the drawable now.
  const engine::render::frame_area& area() const { return area_; }
  void toggle_fullscreen();

 private:
  render_stack(engine::world& w, engine::ui::ui_system& ui, services::house_ad_network& ads,
               std::unique_ptr<engine::render::window> win,
               std::unique_ptr<engine::render::renderer> r);
  void update_screen(engine::world& w);
  glm::ivec2 drawable_size() const;
  void handle_key(const engine::render::input_event& e);

  engine::world& world_;
  engine::ui::ui_system& ui_;
  services::house_ad_network& ads_;
  engine::render::frame_area area_;
  std::unique_ptr<engine::render::window> window_;
  std::unique_ptr<engine::render::renderer> renderer_;
  engine::render::recording_renderer* recording_ = nullptr;  // renderer_ when recording
  double next_recorded_frame_ = 0.0;                         // game time
  std::unique_ptr<engine::render::render_system> drawing_;
  std::unique_ptr<engine::render::text_rasterizer> fonts_;
  std::unique_ptr<engine::render::atlas_library> atlases_;  // shared by the UI and the ads
  std::unique_ptr<engine::ui::ui_painter> painter_;
  std::unique_ptr<services::house_ad_layer> ads_layer_;
  bool quit_ = false;
};

}  // namespace pelmo_app
