// pelmo: the game. See docs/running.md for the options.
#include <iostream>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto opts = pelmo_app::parse_options(args, error);
  if (!opts) {
    std::cerr << "pelmo: " << error << "\n" << pelmo_app::usage_text();
    return 2;
  }
  if (opts->help) {
    std::cout << pelmo_app::help_text();
    return 0;
  }
  if (opts->version) {
    std::cout << pelmo_app::version_text();
    return 0;
  }
  pelmo_app::host h(*opts);
  return h.run();
}
