// The automation's UI commands (docs/automation.md, "UI commands"):
//
//   click PATH          press and release a button, as a tap does
//   press PATH          press a button and hold it
//   release PATH        release a held button (a click follows, as for a tap)
//   slide PATH VALUE    set a slider's value, as a drag does
//   key NAME            a key pressed and let go (one frame runs)
//   key-down NAME       a key going down and staying down (one frame runs)
//   key-up NAME         a key going up (one frame runs)
//   key-target NAME     the name of the button the key would press, or <none>
//   wheel up|down [N]   N steps of the mouse wheel (one frame runs)
//
// PATH is an object path ("Canvas/menu/ok") or a name. A command fails with
// the ui_system's message when the object is missing or hidden, carries no
// such widget, or the widget is not interactable. Header-only, so that the
// UI library does not depend on the automation's.
#pragma once

#include <string>

#include "engine/testing/automation.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

inline void add_ui_commands(automation& a, ui_system& ui) {
  const auto guarded = [](auto&& action) {
    try {
      action();
    } catch (const ui_error& e) {
      throw command_error(e.what());
    }
  };
  a.add_command("click", [&ui, guarded](std::string_view path, std::ostream&) {
    guarded([&] { ui.click(path); });
  });
  a.add_command("press", [&ui, guarded](std::string_view path, std::ostream&) {
    guarded([&] { ui.press(path); });
  });
  a.add_command("release", [&ui, guarded](std::string_view path, std::ostream&) {
    guarded([&] { ui.release(path); });
  });
  a.add_command("slide", [&ui, guarded](std::string_view args, std::ostream&) {
    // The value is the last word, so a path may hold spaces.
    const std::size_t space = args.rfind(' ');
    if (space == std::string_view::npos || space == 0 || space + 1 == args.size())
      throw command_error("usage: slide PATH VALUE");
    const std::string_view path = args.substr(0, space), value = args.substr(space + 1);
    const float v = static_cast<float>(parse_number_arg(value, "slide's value"));
    guarded([&] { ui.slide(path, v); });
  });
  const auto key_name = [](std::string_view args, const char* command) {
    if (args.empty() || args.find(' ') != std::string_view::npos)
      throw command_error(std::string("usage: ") + command + " NAME");
    return args;
  };
  a.add_command("key", [&ui, &a, key_name](std::string_view args, std::ostream&) {
    const std::string_view key = key_name(args, "key");
    ui.key_down(key);
    ui.key_up(key);
    a.frame();
  });
  a.add_command("key-down", [&ui, &a, key_name](std::string_view args, std::ostream&) {
    ui.key_down(key_name(args, "key-down"));
    a.frame();
  });
  a.add_command("key-up", [&ui, &a, key_name](std::string_view args, std::ostream&) {
    ui.key_up(key_name(args, "key-up"));
    a.frame();
  });
  a.add_command("key-target", [&ui, key_name](std::string_view args, std::ostream& out) {
    const button* b = ui.key_target(key_name(args, "key-target"));
    out << (b ? b->owner().name() : std::string("<none>")) << '\n';
  });
  a.add_command("wheel", [&ui, &a](std::string_view args, std::ostream&) {
    const auto [direction, count] = split_first(args);
    if (direction != "up" && direction != "down") throw command_error("usage: wheel up|down [N]");
    const double n = count.empty() ? 1.0 : parse_number_arg(count, "wheel's steps");
    if (n < 1 || n > 1000 || n != static_cast<int>(n)) throw command_error("wheel takes 1 to 1000 steps");
    ui.wheel(direction == "up" ? static_cast<int>(n) : -static_cast<int>(n));
    a.frame();
  });
}

}  // namespace engine::ui
