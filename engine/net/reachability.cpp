/*
 * Decides whether the host has a usable network by scanning its interface addresses for one that
 * qualifies, unless an override answers first.
 */
#include "engine/net/reachability.h"

#include <netinet/in.h>
#include <sys/socket.h>

namespace engine {
namespace {

bool link_local(const interface_address& a) {
  if (a.family == AF_INET) return a.address[0] == 169 && a.address[1] == 254;
  // The mask keeps the top two bits of the second byte, completing the /10 prefix: febf:: matches
  // (0xbf gives 0x80), fec0:: does not.
  if (a.family == AF_INET6) return a.address[0] == 0xfe && (a.address[1] & 0xc0) == 0x80;
  return false;
}

}  // namespace

network_reach reach_from(std::span<const interface_address> interfaces) {
  for (const interface_address& a : interfaces) {
    if (a.up && !a.loopback && a.family != 0 && !link_local(a)) return network_reach::local_area;
  }
  return network_reach::none;
}

network_reach reachability::current() const {
  // An override holding false is still set, so it gives none without reading the interfaces.
  if (override_) return *override_ ? network_reach::local_area : network_reach::none;
  return reach_from(read_interface_addresses());
}

}  // namespace engine
