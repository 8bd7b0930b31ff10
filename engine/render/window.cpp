/*
 * Opens an SDL window with an OpenGL context and passes later requests on to SDL. Everything that
 * can fail while opening happens in window::open, which logs the reason, undoes the steps already
 * taken and returns null, so a constructed window holds both a window and a context. The order
 * there matters: environment before video start, GL attributes before the window, context before
 * any GL call. The destructor releases the same things in reverse.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/driver_pin.h"
#include "engine/render/sdl_input.h"

namespace engine::render {
namespace {

// SDL keeps one current error message, so call this before any cleanup that could replace it.
void log_sdl_failure(std::string_view what) {
  log_error("window: " + std::string(what) + ": " + SDL_GetError());
}

// Compares the whole variable, so a list of drivers that merely contains offscreen still gets the
// warning.
void warn_if_unseen(std::string_view driver) {
  if (driver != "offscreen") return;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && std::string_view(asked) == "offscreen") return;
  log_error("window: no display found; drawing offscreen where nobody can see it "
            "(set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER=offscreen to do this on purpose)");
}

void set_icon(SDL_Window* w, const rgba_image& icon) {
  if (icon.empty()) return;
  // The surface borrows the icon's pixels instead of copying them, with rows of width * 4 bytes.
  // The cast only satisfies SDL's signature, and freeing the surface leaves the pixels to the
  // icon.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.pixels.data()), icon.width,
                                                      icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    // A missing icon is not fatal: the window opens without it.
    log_sdl_failure("cannot make the window's icon");
    return;
  }
  SDL_SetWindowIcon(w, s);  // SDL keeps its own copy
  SDL_FreeSurface(s);
}

}  // namespace

std::unique_ptr<window> window::open(const window_options& options) {
  if (!options.app_id.empty()) {
    // Read by SDL's X11 and Wayland drivers when they start; a setting of
    // the player's own stays.
    setenv("SDL_VIDEO_X11_WMCLASS", options.app_id.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.app_id.c_str(), 0);
  }
  // SDL counts these starts, so each later failure path, and the destructor, must give back
  // exactly one.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log_sdl_failure("cannot start SDL video");
    return nullptr;
  }
  const char* driver_name = SDL_GetCurrentVideoDriver();
  // The name may be null, which a std::string cannot be built from.
  const std::string driver = driver_name ? driver_name : "";
  warn_if_unseen(driver);

#ifdef PELMO_GLES
  // The browser's WebGL2, which is OpenGL ES 3.0; the shaders are written for both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // Like the version and profile above, these settings are read when the window and context are
  // created; set later, they would not affect this one.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Depth for the 3D pass when it draws straight into the window; its
  // samples, when it has any, are in a target of its own.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  // With high DPI allowed, the drawable can have more pixels than the window's size says: at a
  // scale of 2, a 1280x720 window may draw 2560x1440.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
  if (!w) {
    log_sdl_failure("cannot create the window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  set_icon(w, options.icon);
  SDL_GLContext context = SDL_GL_CreateContext(w);
  if (!context) {
    log_sdl_failure("cannot create an OpenGL 3.3 core context");
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  keep_loaded_libraries_for_leak_reports();
  bool vsync = false;
  if (options.vsync) {
    // Needs a current context, which SDL_GL_CreateContext has just provided. The flag records what
    // the driver granted, not what was asked for, and a refusal is only logged.
    vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) log_info("window: the " + driver + " driver cannot wait for the display; frames are not synced");
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  log_info("window: " + driver + ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
           ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  // From here the window object owns both handles, and its destructor does the cleanup.
  return std::unique_ptr<window>(new window(w, context, driver, vsync));
}

window::window(SDL_Window* w, void* context, std::string driver, bool vsync)
    : window_(w), context_(context), driver_(std::move(driver)), vsync_(vsync) {}

// The context goes before the window it was made for, and video stops last.
window::~window() {
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Empties SDL's queue and drops events that have no translation. The size is read once, so all
// events of one call are translated against the same size, even if a resize is among them.
std::vector<input_event> window::poll_events() {
  std::vector<input_event> out;
  const glm::vec2 window_size = size();
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (auto e = translate_sdl_event(event, window_size)) out.push_back(std::move(*e));
  return out;
}

glm::ivec2 window::size() const {
  glm::ivec2 s;
  SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

// In pixels, unlike size(), which is in the window's own units; GL viewports need this one.
glm::ivec2 window::drawable_size() const {
  glm::ivec2 s;
  SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

// With vsync on, this is where a frame may wait for the display.
void window::present() { SDL_GL_SwapWindow(window_); }

// The desktop kind of full screen keeps the display's current mode instead of switching it.
void window::set_fullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log_sdl_failure(on ? "cannot go full screen" : "cannot leave full screen");
}

// The desktop flag includes the bit of ordinary full screen, so the whole mask is compared; a
// non-zero test would accept either kind.
bool window::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void window::minimise() { SDL_MinimizeWindow(window_); }

void window::restore() { SDL_RestoreWindow(window_); }

// Takes the units of size(), not those of drawable_size().
void window::set_size(glm::ivec2 window_pixels) { SDL_SetWindowSize(window_, window_pixels.x, window_pixels.y); }

// Returns early when an event arrives. With a null pointer SDL leaves that event in the queue, so
// the next poll_events still delivers it.
void window::wait_for_event(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

}  // namespace engine::render
