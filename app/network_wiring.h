// Everything of one run that talks to the outside, made and wired in one
// place: web requests (with their turn in the frame), reachability, opening
// addresses, the local notifications stand-in and the maker's server
// address, all as services of the world; and the automation commands that
// reach them (docs/network.md).
//
// Windowed, addresses go to the desktop's handler and due notifications to
// the desktop; headless, addresses are recorded and notifications only
// logged. Make it after the store is open and before the first scene; free
// it after the world's objects and before the world. Main thread only.
#pragma once

#include <memory>

#include "app/network_settings.h"
#include "engine/core/world.h"
#include "engine/net/address_opener.h"
#include "engine/net/reachability.h"
#include "engine/net/web_client.h"
#include "engine/net/web_poll_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/testing/automation.h"
#include "game/menu/maker_server.h"
#include "services/notify/notification_display.h"
#include "services/notify/notification_service.h"

namespace pelmo_app {

class network_wiring {
 public:
  network_wiring(engine::world& w, engine::preference_store& store, const network_settings& settings,
                 bool headless);
  ~network_wiring();
  network_wiring(const network_wiring&) = delete;
  network_wiring& operator=(const network_wiring&) = delete;

  // reach, pause, resume, notifications, opened, net-wait.
  void add_commands(engine::automation& a);

  engine::web_client& web() { return web_; }
  const services::notification_service& notifications() const { return *notifications_; }

 private:
  engine::world& world_;
  engine::web_client web_;
  engine::web_poll_system poll_{world_, web_};
  engine::reachability reach_;
  std::unique_ptr<engine::address_opener> opener_;
  engine::recording_address_opener* recorder_ = nullptr;  // headless: the opener
  std::unique_ptr<services::notification_display> display_;
  std::unique_ptr<services::notification_service> notifications_;
  pelmo::maker_server server_;
};

}  // namespace pelmo_app
