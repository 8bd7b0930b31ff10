// Wires the game together for one run: the registry of every component type,
// the world, the preference store and the engine's parts, and the
// automation's commands that reach them.
#pragma once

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

 private:
  int run_headless();
  // `pelmo --notifications`: the schedule, one line each.
  int list_notifications();
  int run_windowed();
  // Runs the script (or the frames) of the options; the exit code.
  int run_scripted(engine::automation& a);
  void add_store_commands(engine::automation& a);
  void add_commands(engine::automation& a);

  options opts_;
  engine::component_registry registry_;
  engine::preference_store store_;
  std::unique_ptr<engine::world> world_;
  std::unique_ptr<engine::engine_parts> parts_;
  std::unique_ptr<services::stand_in_review_store> review_;
  std::unique_ptr<services::house_ad_network> ads_;
  std::unique_ptr<network_wiring> network_;
  std::unique_ptr<render_stack> render_;
};

engine::asset_paths default_asset_paths();

}  // namespace pelmo_app
