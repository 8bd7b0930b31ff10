/*
 * Sorts SDL events by type and builds an input_event for those the engine uses. Each result starts
 * from a default input_event, so fields that a kind does not set keep their defaults. Window,
 * mouse and touch events go through helpers of their own, while keys and the wheel are filled in
 * place. Nothing is kept between calls.
 */
#include "engine/render/sdl_input.h"

#include <SDL_keyboard.h>
#include <SDL_touch.h>

namespace engine::render {
namespace {

input_event of_kind(input_kind kind) {
  input_event e;
  e.kind = kind;
  return e;
}

std::optional<input_event> mouse_event(input_kind kind, Uint32 which, int x, int y, int button) {
  // SDL repeats a touch as mouse events under this id; let through, one tap would arrive twice,
  // here and from touch_event.
  if (which == SDL_TOUCH_MOUSEID) return std::nullopt;
  auto e = of_kind(kind);
  e.position = {float(x), float(y)};
  e.button = button;
  return e;
}

input_event touch_event(input_kind kind, const SDL_TouchFingerEvent& f, glm::vec2 window_size) {
  auto e = of_kind(kind);
  // A finger at x 0.25 in a window 540 wide lands at 135, in the units mouse positions use.
  e.position = {f.x * window_size.x, f.y * window_size.y};
  // Finger id 0 becomes pointer 1; mouse events leave the pointer at its default.
  e.pointer = std::int64_t(f.fingerId) + 1;
  // SDL's number for the left button, set for finger moves too, whereas mouse motion passes 0.
  e.button = 1;
  return e;
}

std::optional<input_event> window_event(const SDL_WindowEvent& w) {
  switch (w.event) {
    // SDL sends this for resizes made by the program as well as by the user.
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      auto e = of_kind(input_kind::resized);
      e.size = {w.data1, w.data2};
      return e;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST: return of_kind(input_kind::focus_lost);
    case SDL_WINDOWEVENT_FOCUS_GAINED: return of_kind(input_kind::focus_gained);
    case SDL_WINDOWEVENT_MINIMIZED: return of_kind(input_kind::minimised);
    case SDL_WINDOWEVENT_RESTORED: return of_kind(input_kind::restored);
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<input_event> translate_sdl_event(const SDL_Event& event, glm::vec2 window_size) {
  switch (event.type) {
    case SDL_QUIT: return of_kind(input_kind::quit);
    case SDL_WINDOWEVENT: return window_event(event.window);
    // A phone sends these when the game leaves or returns to the screen.
    case SDL_APP_WILLENTERBACKGROUND: return of_kind(input_kind::minimised);
    case SDL_APP_DIDENTERFOREGROUND: return of_kind(input_kind::restored);
    case SDL_MOUSEBUTTONDOWN:
      return mouse_event(input_kind::pointer_down, event.button.which, event.button.x, event.button.y,
                         event.button.button);
    case SDL_MOUSEBUTTONUP:
      return mouse_event(input_kind::pointer_up, event.button.which, event.button.x, event.button.y,
                         event.button.button);
    case SDL_MOUSEMOTION:
      return mouse_event(input_kind::pointer_move, event.motion.which, event.motion.x, event.motion.y, 0);
    case SDL_FINGERDOWN: return touch_event(input_kind::pointer_down, event.tfinger, window_size);
    case SDL_FINGERUP: return touch_event(input_kind::pointer_up, event.tfinger, window_size);
    case SDL_FINGERMOTION: return touch_event(input_kind::pointer_move, event.tfinger, window_size);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      auto e = of_kind(event.type == SDL_KEYDOWN ? input_kind::key_down : input_kind::key_up);
      e.key = event.key.keysym.sym;
      e.key_name = SDL_GetKeyName(event.key.keysym.sym);
      // Key-downs from a held key are passed on with this flag set, not dropped.
      e.repeat = event.key.repeat != 0;
      return e;
    }
    case SDL_MOUSEWHEEL: {
      // A purely sideways scroll has y 0 and gives no event.
      if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) return std::nullopt;
      auto e = of_kind(input_kind::wheel);
      // Flipped devices report the opposite sign: a flipped y of -1 becomes 1.
      e.wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      return e;
    }
    default: return std::nullopt;
  }
}

}  // namespace engine::render
