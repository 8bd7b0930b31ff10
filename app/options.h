// The game's command-line options (docs/running.md).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/platform_info.h"

namespace pelmo_app {

struct options {
  bool headless = false;
  std::optional<std::string> script;  // FILE, or "-" for standard input
  std::optional<std::string> data_dir;
  std::optional<std::string> lang;  // "ja" or "en"
  std::optional<unsigned long long> seed;
  std::string scene = "saisyo";
  std::optional<std::string> screenshot;
  int frames = 0;  // with --screenshot: frames to run first
  std::optional<std::string> safe_area;  // "X,Y,W,H"
  std::optional<std::string> server;
  std::optional<std::string> ca_file;
  bool list_notifications = false;
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad option returns nullopt with the message in `error`.
std::optional<options> parse_options(const std::vector<std::string>& args, std::string& error);
// The usage lines, as a mistake is answered (on standard error, status 2).
const char* usage_text();
// `pelmo --help`: the usage, what the game is and every option.
std::string help_text();
// `pelmo --version`: "pelmo VERSION" and the licence lines.
std::string version_text();

// "X,Y,W,H": a safe area in screen pixels, origin at the bottom-left, of
// four numbers with a width and height above 0; nothing for anything else.
std::optional<engine::screen_rect> parse_safe_area(std::string_view text);

}  // namespace pelmo_app
