// What the window reports each frame, as plain values the rest of the
// engine reads without SDL. Positions are window pixels with y from the top
// (as the platform reports them); on a HiDPI screen the drawable has more
// pixels than the window (frame_area.h maps one to the other).
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace engine::render {

enum class input_kind {
  pointer_down,
  pointer_up,
  pointer_move,
  key_down,
  key_up,
  wheel,         // `wheel` holds the steps turned
  quit,          // the player closed the window
  resized,       // `size` holds the new window size
  focus_lost,
  focus_gained,
  minimised,     // the game should pause
  restored,      // the game may resume
};

struct input_event {
  input_kind kind = input_kind::quit;
  glm::vec2 position{0.0f};  // pointer events: window pixels, y from the top
  // Pointer events: 0 is the mouse; a touch is its finger's id + 1, the same
  // from down to up.
  std::int64_t pointer = 0;
  int button = 0;             // mouse: 1 left, 2 middle, 3 right; touch: 1
  glm::ivec2 size{0};         // resized
  int key = 0;                // key_down/up: the SDL key code ('a', 27 escape...)
  std::string key_name;       // key_down/up: "A", "Escape", "F12"...
  bool repeat = false;        // key_down: held down, not a new press
  // wheel: steps away from the player (up, or the content moving down) are
  // positive, whichever way the system's "natural scrolling" turns it.
  int wheel = 0;
};

}  // namespace engine::render
