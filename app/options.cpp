/*
 * Turns the argument list into an options value and holds the usage, help and version texts.
 * parse_options goes through the arguments once, left to right, and stops at the first mistake
 * with a message in error. It only records what was asked: --help does not end the parsing, and a
 * repeated option replaces its earlier value.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace pelmo_app {

// help_text opens with these lines, so a new option belongs here, in the list there and in
// parse_options.
const char* usage_text() {
  return "usage: pelmo [--headless] [--script FILE|-] [--data-dir DIR] [--lang ja|en]\n"
         "             [--seed N] [--scene NAME] [--screenshot FILE --frames N]\n"
         "             [--safe-area X,Y,W,H] [--server URL] [--ca FILE] [--notifications]\n"
         "       pelmo --help | --version\n";
}

std::string help_text() {
  return std::string(usage_text()) +
         "\n"
         "Pelmo, a 3D candy prize pusher: pick a machine, pay 100 coins and catch\n"
         "the candy prizes the pusher shoves over the ledge.\n"
         "\n"
         "  --headless             no window, no GL, no sound; frames advance 1/60 s each\n"
         "  --script FILE|-        carry out the automation commands of FILE (- for\n"
         "                         standard input)\n"
         "  --data-dir DIR         where the game keeps its data (default\n"
         "                         $XDG_DATA_HOME/pelmo, else ~/.local/share/pelmo)\n"
         "  --lang ja|en           the language, instead of the system's\n"
         "  --seed N               seed the random numbers, for reproducible runs\n"
         "  --scene NAME           start in another scene than the menu\n"
         "  --screenshot FILE      run --frames N frames, write a PNG of the window, exit\n"
         "  --frames N             frames to run (with --screenshot, or headless)\n"
         "  --safe-area X,Y,W,H    simulate a phone's safe area, in pixels from the\n"
         "                         bottom-left\n"
         "  --server URL           the maker's web server (daily bonus, promotion)\n"
         "  --ca FILE              the only certificate authority to trust for it\n"
         "  --notifications        print the scheduled reminders and exit\n"
         "  -h, --help             print this help and exit\n"
         "  --version              print the version and exit\n"
         "\n"
         "Keys: Escape closes a panel or asks to leave the machine, the arrow keys\n"
         "page and turn the camera, F11 toggles full screen. See pelmo(6).\n";
}

// PELMO_VERSION has to be a string literal, since the three pieces are joined at compile time.
std::string version_text() { return "pelmo " PELMO_VERSION "\n"; }

std::optional<engine::screen_rect> parse_safe_area(std::string_view text) {
  float v[4] = {};
  for (int k = 0; k < 4; ++k) {
    const std::size_t comma = text.find(',');
    // A comma must follow the first three numbers and not the fourth: "0,34,390" fails at k = 2
    // and "0,34,390,763," at k = 3.
    if ((comma == std::string_view::npos) != (k == 3)) return std::nullopt;
    const std::string_view part = text.substr(0, comma);
    auto r = std::from_chars(part.data(), part.data() + part.size(), v[k]);
    // The number must fill its whole part, so "12px" is refused, and so is a space after a comma,
    // which from_chars does not skip.
    if (part.empty() || r.ec != std::errc() || r.ptr != part.data() + part.size()) return std::nullopt;
    // from_chars also reads inf and nan, and a nan would pass the size test below because its
    // comparisons are false.
    if (!std::isfinite(v[k])) return std::nullopt;
    if (k < 3) text.remove_prefix(comma + 1);
  }
  // Only the size has to be positive; X and Y may be zero or negative.
  if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
  return engine::screen_rect{v[0], v[1], v[2], v[3]};
}

std::optional<options> parse_options(const std::vector<std::string>& args, std::string& error) {
  options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, so "--script --headless" names a script
    // called --headless. Moving i makes the loop skip the value.
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return std::nullopt;
      }
      return args[++i];
    };
    // The target is unsigned, so "-1" is refused like "12x", and a number too large for the type
    // is an error instead of wrapping round.
    auto whole = [&](const std::string& v, unsigned long long& out) {
      auto r = std::from_chars(v.data(), v.data() + v.size(), out);
      if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) {
        error = a + " takes a whole number, got \"" + v + "\"";
        return false;
      }
      return true;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--notifications") {
      o.list_notifications = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--script" || a == "--data-dir" || a == "--lang" || a == "--scene" ||
               a == "--screenshot" || a == "--safe-area" || a == "--server" || a == "--ca") {
      auto v = value("a value");
      if (!v) return std::nullopt;
      if (a == "--script") o.script = *v;
      else if (a == "--data-dir") o.data_dir = *v;
      else if (a == "--lang") {
        if (*v != "ja" && *v != "en") {
          error = "--lang takes ja or en, got \"" + *v + "\"";
          return std::nullopt;
        }
        o.lang = *v;
      } else if (a == "--scene") o.scene = *v;
      else if (a == "--screenshot") o.screenshot = *v;
      else if (a == "--safe-area") {
        // Parsed here only to answer a mistake at once; the text is what is kept, and the host
        // parses it again when it sets up the platform.
        if (!parse_safe_area(*v)) {
          error = "--safe-area takes X,Y,W,H in pixels with W and H above 0, got \"" + *v + "\"";
          return std::nullopt;
        }
        o.safe_area = *v;
      }
      else if (a == "--server") o.server = *v;
      else o.ca_file = *v;
    } else if (a == "--seed" || a == "--frames") {
      auto v = value("a number");
      if (!v) return std::nullopt;
      unsigned long long n = 0;
      if (!whole(*v, n)) return std::nullopt;
      if (a == "--seed") {
        o.seed = n;
      } else if (n > static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
        error = "--frames takes at most " + std::to_string(std::numeric_limits<int>::max()) + ", got \"" + *v + "\"";
        return std::nullopt;
      } else {
        o.frames = static_cast<int>(n);
      }
    } else {
      // Stray words end here too, and so does "--lang=ja", because a value has to be an argument
      // of its own.
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace pelmo_app
