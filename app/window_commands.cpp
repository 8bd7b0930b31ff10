/*
 * Registers automation commands that read or change the game's window. Those that change it share
 * a pattern: check the arguments, fetch the stack, ask the window for the change, then run frames
 * in wait_for until it shows. Errors are thrown as command_error, and bad arguments are reported
 * before a missing window.
 */
#include "app/window_commands.h"

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

namespace pelmo_app {
namespace {

using engine::command_error;

// Runs frames until `done`, giving the platform real time to answer.
void wait_for(engine::automation& a, const std::function<bool()>& done, const std::string& what) {
  // The condition is tested before the deadline, so a change seen in the last frame still counts.
  // Frames must run meanwhile, because the stack takes in the window's events, and passes on the
  // pause that minimising brings, during a frame.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) throw command_error(what + ": the platform did not do it within 2 s");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    a.frame();
  }
  // One more frame even when there was nothing to wait for, so that the stack's area follows a new
  // size before the next command reads it.
  a.frame();
}

}  // namespace

void add_window_commands(engine::automation& a, std::function<render_stack*()> stack) {
  const auto need = [stack](const char* command) -> render_stack& {
    render_stack* s = stack();
    if (!s || !s->has_window()) throw command_error(std::string(command) + ": there is no window in a headless run");
    return *s;
  };
  a.add_command("window", [need](std::string_view args, std::ostream& out) {
    if (!args.empty()) throw command_error("usage: window");
    render_stack& s = need("window");
    const glm::ivec2 size = s.window().size(), drawable = s.window().drawable_size();
    const auto& area = s.area();
    out << size.x << ' ' << size.y << ' ' << drawable.x << ' ' << drawable.y << ' ' << area.origin.x << ' '
        << area.origin.y << ' ' << area.size.x << ' ' << area.size.y << ' '
        << (s.window().fullscreen() ? "fullscreen" : "windowed") << '\n';
  });
  a.add_command("window-size", [need, &a](std::string_view args, std::ostream&) {
    std::istringstream in{std::string(args)};
    int w = 0, h = 0;
    std::string rest;
    // Reading into rest must fail, so leftovers are refused: "800 600.5" gives 800 and 600, but
    // ".5" remains.
    if (!(in >> w >> h) || (in >> rest) || w < 1 || h < 1 || w > 16384 || h > 16384)
      throw command_error("usage: window-size W H (1 to 16384 pixels each)");
    render_stack& s = need("window-size");
    s.window().set_size({w, h});
    wait_for(a, [&] { return s.window().size() == glm::ivec2(w, h); }, "window-size");
  });
  a.add_command("fullscreen", [need, &a](std::string_view args, std::ostream&) {
    if (args != "on" && args != "off") throw command_error("usage: fullscreen on|off");
    render_stack& s = need("fullscreen");
    const bool on = args == "on";
    s.window().set_fullscreen(on);
    wait_for(a, [&] { return s.window().fullscreen() == on; }, "fullscreen");
  });
  a.add_command("minimise", [need, &a](std::string_view args, std::ostream&) {
    if (!args.empty()) throw command_error("usage: minimise");
    render_stack& s = need("minimise");
    s.window().minimise();
    // Waits for the world's pause and not the window's state, so the game has taken the event in
    // before the next command runs.
    wait_for(a, [&] { return a.the_world().paused(); }, "minimise");
  });
  a.add_command("restore", [need, &a](std::string_view args, std::ostream&) {
    if (!args.empty()) throw command_error("usage: restore");
    render_stack& s = need("restore");
    s.window().restore();
    wait_for(a, [&] { return !a.the_world().paused(); }, "restore");
  });
}

}  // namespace pelmo_app
