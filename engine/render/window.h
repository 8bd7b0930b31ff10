// The game's window: an SDL2 window with an OpenGL 3.3 core context (made
// current on the calling thread) and its input. Portrait "Pelmo", 540x960
// and resizable unless told otherwise.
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

#include "engine/render/input_event.h"

struct SDL_Window;

namespace engine::render {

struct window_options {
  std::string title = "Pelmo";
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
