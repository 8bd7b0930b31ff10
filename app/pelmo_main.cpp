// pelmo: the game. See docs/running.md for the options.
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/data_location.h"
#include "app/folder_in_use.h"
#include "app/host.h"
#include "app/options.h"
#include "engine/prefs/folder_lock.h"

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
  // A write that passes a file size limit (ulimit -f) fails and is reported
  // like a full disk, rather than killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  // One game per data folder: a second would overwrite the first one's
  // progress. Listing the notifications only reads, so it needs no lock.
  std::optional<engine::folder_lock> lock;
  if (!opts->list_notifications) {
    const auto dir = pelmo_app::player_data_dir(opts->data_dir);
    lock.emplace(dir);
    if (lock->taken_by_another()) {
      pelmo_app::tell_folder_in_use(*opts, dir);
      return pelmo_app::folder_in_use_status;
    }
    // Where no lock can be had, nothing can be stored either.
    if (!lock->held()) std::cerr << "pelmo: no lock on the data folder: " << lock->problem() << "\n";
  }
  pelmo_app::host h(*opts);
  return h.run();
}
