/*
 * Checks how a list of network interfaces is turned into a yes or no about having a network, and
 * how a forced answer replaces it. The rule is tested on hand-made lists, so those results do not
 * depend on the machine. The other tests read the real interfaces and assume nothing about them
 * except an IPv4 loopback that is up.
 */
#include "engine/net/reachability.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using engine::interface_address;
using engine::network_reach;

// Builds one interface entry from a readable address. The text is tried as IPv4 first, then as
// IPv6: "fe80::1" fails the first parse and gets AF_INET6. A null address returns early with the
// family at its default, which is how an interface without an address is described.
interface_address iface(const char* name, bool up, bool loopback, const char* address) {
  interface_address a;
  a.name = name;
  a.up = up;
  a.loopback = loopback;
  if (!address) return a;
  if (inet_pton(AF_INET, address, a.address.data()) == 1) {
    a.family = AF_INET;
  } else if (inet_pton(AF_INET6, address, a.address.data()) == 1) {
    a.family = AF_INET6;
  }
  return a;
}

TEST(reachability, a_network_needs_an_interface_beyond_loopback_that_is_up_with_an_address) {
  struct reach_case {
    const char* what;
    std::vector<interface_address> interfaces;
    network_reach expected;
  };
  const interface_address lo4 = iface("lo", true, true, "127.0.0.1");
  const interface_address lo6 = iface("lo", true, true, "::1");
  // Link-local addresses do not count as a network: 169.254.x.x for IPv4, and for IPv6 the range
  // fe80::/10, which runs from fe80 up to febf, hence the febf::1 entry. fd00::2 lies outside that
  // range and does count. One usable entry is enough, whatever stands beside it.
  const std::vector<reach_case> cases = {
      {"nothing at all", {}, network_reach::none},
      {"loopback only", {lo4, lo6}, network_reach::none},
      {"wired with IPv4",
       {lo4, iface("eth0", true, false, "192.0.2.2")},
       network_reach::local_area},
      {"IPv6 only", {lo6, iface("wlan0", true, false, "2001:db8::5")}, network_reach::local_area},
      {"cable out", {lo4, iface("eth0", false, false, "192.0.2.2")}, network_reach::none},
      {"up without address", {lo4, iface("eth0", true, false, nullptr)}, network_reach::none},
      {"link-local IPv4 only", {iface("eth0", true, false, "169.254.10.1")}, network_reach::none},
      {"link-local IPv6 only",
       {iface("eth0", true, false, "fe80::fc:ff:fe00:1"), iface("eth0", true, false, "febf::1")},
       network_reach::none},
      {"link-local beside a real address",
       {iface("eth0", true, false, "fe80::1"), iface("eth0", true, false, "fd00::2")},
       network_reach::local_area},
      {"down one, up another",
       {iface("wlan0", false, false, "10.0.0.5"), iface("eth1", true, false, "198.51.100.7")},
       network_reach::local_area},
  };
  for (const reach_case& c : cases) {
    EXPECT_EQ(engine::reach_from(c.interfaces), c.expected) << c.what;
  }
}

TEST(reachability, the_override_stands_in_for_the_interfaces_until_cleared) {
  engine::reachability reach;
  // The expected value is computed from the host, so the test holds on a machine with or without a
  // network.
  const network_reach from_host = engine::reach_from(engine::read_interface_addresses());
  EXPECT_EQ(reach.current(), from_host);

  // The override has three states: false forces none, true forces local_area, and an empty
  // optional returns to the interfaces. Testing both forced values means at least one differs from
  // the host's own answer.
  reach.set_override(false);
  EXPECT_EQ(reach.current(), network_reach::none);
  EXPECT_FALSE(reach.internet_reachable());
  reach.set_override(true);
  EXPECT_EQ(reach.current(), network_reach::local_area);
  EXPECT_TRUE(reach.internet_reachable());
  EXPECT_EQ(reach.override_value(), true);

  reach.set_override(std::nullopt);
  EXPECT_EQ(reach.current(), from_host);
}

TEST(reachability, reads_the_hosts_loopback_interface) {
  const auto interfaces = engine::read_interface_addresses();
  const auto lo =
      std::find_if(interfaces.begin(), interfaces.end(),
                   [](const interface_address& a) { return a.loopback && a.family == AF_INET; });
  ASSERT_NE(lo, interfaces.end());
  EXPECT_TRUE(lo->up);
  // Address bytes are in network order, so the first byte is the leading number of 127.x.x.x.
  EXPECT_EQ(lo->address[0], 127);
}

}  // namespace
