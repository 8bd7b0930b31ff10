/*
 * Asks the behaviour's world for the network service and logs type and object path on failure, so
 * callers need only test for nullptr.
 */
#include "game/ads/ad_network_of.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace pelmo {

services::ad_network* ad_network_of(const engine::behaviour& b) {
  auto* ads = b.the_world().service<services::ad_network>();
  if (!ads)
    engine::log_error(std::string(b.type_name()) + " on \"" + b.owner().path() +
                      "\": this run has no ad network");
  return ads;
}

}  // namespace pelmo
