/*
 * Builds the log line for a loaded ad's origin and the printable name of an adapter's state.
 */
#include "services/ads/ad_types.h"

namespace services {

std::string response_info::text() const {
  return "response " + response_id + " from " + adapter + " for " + ad_unit;
}

std::string_view adapter_state_name(adapter_state s) {
  return s == adapter_state::ready ? "Ready" : "NotReady";
}

}  // namespace services
