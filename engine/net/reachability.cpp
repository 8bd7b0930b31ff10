#include "engine/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace engine {
namespace {

bool link_local(const interface_address& a) {
  if (a.family == AF_INET) return a.address[0] == 169 && a.address[1] == 254;
  if (a.family == AF_INET6) return a.address[0] == 0xfe && (a.address[1] & 0xc0) == 0x80;
  return false;
}

}  // namespace

std::vector<interface_address> read_interface_addresses() {
  std::vector<interface_address> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    interface_address a;
    a.name = i->ifa_name ? i->ifa_name : "";
    a.up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    a.loopback = i->ifa_flags & IFF_LOOPBACK;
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

network_reach reach_from(std::span<const interface_address> interfaces) {
  for (const interface_address& a : interfaces) {
    if (a.up && !a.loopback && a.family != 0 && !link_local(a)) return network_reach::local_area;
  }
  return network_reach::none;
}

network_reach reachability::current() const {
  if (override_) return *override_ ? network_reach::local_area : network_reach::none;
  return reach_from(read_interface_addresses());
}

}  // namespace engine
