// The automation's UI commands (docs/automation.md, "UI commands"):
//
//   click PATH          press and release a button, as a tap does
//   press PATH          press a button and hold it
//   release PATH        release a held button (a click follows, as for a tap)
//   slide PATH VALUE    set a slider's value, as a drag does
//
// PATH is an object path ("Canvas/menu/ok") or a name. A command fails with
// the ui_system's message when the object is missing or hidden, carries no
// such widget, or the widget is not interactable. Header-only, so that the
// UI library does not depend on the automation's.
#pragma once

#include <string>

#include "engine/testing/automation.h"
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
}

}  // namespace engine::ui
