// The host's interfaces from getifaddrs (the browser build asks the browser
// instead: engine/net/web/interface_addresses.cpp).
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "engine/net/reachability.h"

namespace engine {

// getifaddrs gives one entry per address, so an interface holding both IPv4 and IPv6 appears twice
// under the same name. A failed read gives an empty vector, which reach_from() turns into none.
std::vector<interface_address> read_interface_addresses() {
  std::vector<interface_address> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    interface_address a;
    a.name = i->ifa_name ? i->ifa_name : "";
    a.up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    a.loopback = i->ifa_flags & IFF_LOOPBACK;
    // A null address or another family leaves family at 0, and reach_from() passes over such an
    // entry.
    if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET) {
      a.family = AF_INET;
      const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
      std::memcpy(a.address.data(), &in->sin_addr, 4);
    } else if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET6) {
      a.family = AF_INET6;
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
      std::memcpy(a.address.data(), &in6->sin6_addr, 16);
    }
    out.push_back(std::move(a));
  }
  freeifaddrs(list);
  return out;
}

}  // namespace engine
