// The game's window: an SDL2 window with an OpenGL 3.3 core context (made
// current on the calling thread) and its input. Portrait "Pelmo", 540x960
// and resizable unless told otherwise. On a HiDPI screen the drawable has
// as many pixels as the screen shows (more than the window's size counts).
//
// With no display SDL falls back to its offscreen driver, which draws real
// pixels nobody sees; the window logs that so a player is told why no
// window appeared. SDL_VIDEODRIVER=offscreen asks for it on purpose (tests,
// benchmarks, screenshots).
//
// Threads: the thread that opened the window uses it, and only one window
// is open at a time. A renderer drawing into it must be destroyed first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/image.h"
#include "engine/render/input_event.h"

struct SDL_Window;

namespace engine::render {

struct window_options {
  std::string title = "Pelmo";
  // The desktop's name for the program (X11 class, Wayland app id), which
  // ties the window to its menu entry and icon; empty: the program's file
  // name. The environment's SDL_VIDEO_X11_WMCLASS / _WAYLAND_WMCLASS win.
  std::string app_id{};
  rgba_image icon{};  // none when empty
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool vsync = true;
};

class window {
 public:
  // nullptr, with the reason logged, when there is no video driver or no
  // OpenGL 3.3 core context can be made.
  static std::unique_ptr<window> open(const window_options& options = {});
  ~window();
  window(const window&) = delete;
  window& operator=(const window&) = delete;

  // Every event since the last call, oldest first.
  std::vector<input_event> poll_events();

  glm::ivec2 size() const;           // window pixels, as pointer events use
  glm::ivec2 drawable_size() const;  // GL pixels: the renderer's viewport
  void present();

  // Full screen on the window's display, at the desktop's resolution (no
  // mode change), or back to the window it was.
  void set_fullscreen(bool on);
  bool fullscreen() const;
  // What a player does with the window's frame; the platform reports the
  // results as events (a driver without a window manager may not).
  void minimise();
  void restore();
  void set_size(glm::ivec2 window_pixels);
  // Sleeps until an event waits or `milliseconds` pass; the event stays for
  // poll_events. For a paused game, which draws nothing to wait on.
  void wait_for_event(int milliseconds);

  // "x11", "wayland", "offscreen"...
  const std::string& video_driver() const { return driver_; }
  // False where the driver cannot wait for the display (offscreen): the
  // caller then paces frames itself.
  bool vsync() const { return vsync_; }
  SDL_Window* native() const { return window_; }

 private:
  window(SDL_Window* w, void* context, std::string driver, bool vsync);

  SDL_Window* window_;
  void* context_;  // SDL_GLContext
  std::string driver_;
  bool vsync_;
};

}  // namespace engine::render
