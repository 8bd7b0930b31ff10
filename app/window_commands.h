// The automation's window commands (docs/automation.md), for a windowed run:
//
//   window              "W H DW DH X Y PW PH windowed|fullscreen": the window's
//                       size, its drawable's, and where the picture is on it
//   window-size W H     resizes the window as a player would
//   fullscreen on|off   full screen on the window's display, or back
//   minimise, restore   as a player does with the window's frame
//
// Each waits (running frames, up to 2 s of real time) until the platform
// reports the change, and fails when it does not: minimising needs a window
// manager. Headless, they fail: there is no window.
#pragma once

#include <functional>

#include "app/render_stack.h"
#include "engine/testing/automation.h"

namespace pelmo_app {

// `stack` answers the window of the run, or nullptr when it has none.
void add_window_commands(engine::automation& a, std::function<render_stack*()> stack);

}  // namespace pelmo_app
