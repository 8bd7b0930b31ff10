/*
 * Shows or hides the error panel by whether the device reports a reachable network. Start and
 * retry share one check, which sets the panel either way, so a retry after the connection returns
 * also closes it.
 */
#include "game/menu/connectivity_gate.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/reachability.h"
#include "game/menu/panels.h"

namespace pelmo {

void net::describe(engine::fields& f) {
  f("inter", inter);
  f.op("retry", [this] { retry(); });
  f.op("CheckNetworkState", [this] { CheckNetworkState(); });
}

void net::start() { CheckNetworkState(); }

void net::retry() { CheckNetworkState(); }

void net::CheckNetworkState() {
  const engine::reachability* reach = the_world().service<engine::reachability>();
  // Without the service the host's interfaces are asked directly.
  const bool reachable = reach ? reach->internet_reachable() : engine::reachability().internet_reachable();
  if (reachable) {
    engine::log_info("ネットワークに接続されているよ!");
    show(inter, false);
  } else {
    engine::log_info("ネットワークに未接続だっ! 通信環境をチェック!");
    // Nothing here checks again by itself; the panel stays until the next call.
    show(inter, true);
  }
}

}  // namespace pelmo
