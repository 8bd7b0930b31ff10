// Wires the game together for one run: the registry of every component type,
// the world, the preference store and the engine's parts, and the
// automation's commands that reach them.
#pragma once

#include <chrono>
#include <memory>

#include "app/network_wiring.h"
#include "app/options.h"
#include "app/render_stack.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/host/engine_parts.h"
#include "engine/prefs/preference_store.h"
#include "engine/testing/automation.h"
#include "services/ads/house_ad_network.h"
#include "services/review/stand_in_review_store.h"

namespace pelmo_app {

class host {
 public:
  explicit host(const options& o);
  ~host();

  // Runs the game as the options ask; the process exit code.
  int run();

  // The windowed game in steps, for a caller that owns the loop (a browser
  // calls one step per animation frame; run() loops over them itself).
  // open_windowed: the window and the first scene; false, with the reason
  // logged, when no window can be had. step: one frame at the wall clock's
  // pace; false once the game asked to quit.
  bool open_windowed();
  bool step();
  // The same without a window (a browser tab's --headless, for figures):
  // the first scene and its first frame; later frames come only from the
  // automation's commands.
  void open_headless();
  engine::automation& commands() { return *automation_; }

 private:
  int run_headless();
  // `pelmo --notifications`: the schedule, one line each.
  int list_notifications();
  int run_windowed();
  // Runs the script (or the frames) of the options; the exit code.
  int run_scripted(engine::automation& a);
  void add_store_commands(engine::automation& a);
  void add_commands(engine::automation& a);

  using clock = std::chrono::steady_clock;

  options opts_;
  engine::component_registry registry_;
  engine::preference_store store_;
  std::unique_ptr<engine::world> world_;
  std::unique_ptr<engine::engine_parts> parts_;
  std::unique_ptr<services::stand_in_review_store> review_;
  std::unique_ptr<services::house_ad_network> ads_;
  std::unique_ptr<network_wiring> network_;
  std::unique_ptr<render_stack> render_;
  std::unique_ptr<engine::automation> automation_;
  clock::time_point last_frame_{};
};

}  // namespace pelmo_app
