// The outside world of the menu's tests: the maker's real web server on
// loopback with the test CA (restartable at another time of its clock), a
// web client that trusts only that CA, a reachability switch, a recorder of
// opened addresses and the notification stand-in with a clock that stands
// still, all as services of the world.
#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "engine/net/address_opener.h"
#include "engine/net/reachability.h"
#include "engine/net/web_client.h"
#include "engine/net/web_poll_system.h"
#include "engine/testing/test_runtime.h"
#include "game/menu/maker_server.h"
#include "server/date_clock.h"
#include "services/notify/notification_service.h"
#include "services/notify/utc_text.h"
#include "tests/server/test_site.h"

namespace menu_test {

class menu_network {
  engine::world& w_;

 public:
  menu_network(engine::world& w, engine::preference_store& store)
      : w_(w), notifications(store, display, [this] { return notify_now; }) {
    web.set_ca_file(pelmo_test::shared_pki().ca_file.string());
    reach.set_override(true);
    w_.add_system(notifications);
    w_.set_service(&web);
    w_.set_service(&reach);
    w_.set_service<engine::address_opener>(&opened);
    w_.set_service(&notifications);
    w_.set_service(&address);
    serve_at("2026-12-23 12:00:00");
  }
  ~menu_network() { w_.remove_system(notifications); }

  // The server again, its clock standing at `utc9` ("YYYY-MM-DD HH:MM:SS").
  // Menus loaded from now on ask it.
  void serve_at(const char* utc9) {
    server.reset();
    server = std::make_unique<pelmo_test::running_server>(
        content.content, server::clock_settings{server::parse_clock_time(utc9), /*frozen=*/true});
    address.base_url = "https://127.0.0.1:" + std::to_string(server->port());
  }
  // Menus loaded from now on ask this address instead.
  void point_at(std::string base_url) { address.base_url = std::move(base_url); }

  // Runs frames until every request has completed and been delivered.
  bool settle(engine::testing::test_runtime& rt) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (web.in_flight() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      rt.frames(1);
    }
    rt.frames(1);
    return true;
  }

  pelmo_test::content_folder content;
  std::unique_ptr<pelmo_test::running_server> server;
  engine::web_client web;
  engine::web_poll_system poll{w_, web};
  engine::reachability reach;
  engine::recording_address_opener opened;
  services::recording_display display;
  services::utc_time notify_now = *services::parse_utc("2026-12-23T03:00:00Z");
  services::notification_service notifications;
  pelmo::maker_server address;
};

}  // namespace menu_test
