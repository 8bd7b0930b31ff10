// Internet reachability as the game asks for it: whether the device has a
// network path at all (it says nothing about whether a server answers). On
// a desktop there is no carrier data network, so the answer is a local area
// network or none. An override stands in for the host's interfaces in tests
// and for the automation command `reach on|off`.
//
// Threads: the owner's thread (the main thread). current() reads the
// host's interfaces afresh on every call; nothing is cached.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class network_reach { none, carrier, local_area };

// One address of one network interface, as the host reports it.
struct interface_address {
  std::string name;
  bool up = false;  // administratively up and running
  bool loopback = false;
  int family = 0;                          // AF_INET, AF_INET6, or 0 when the entry has no address
  std::array<std::uint8_t, 16> address{};  // 4 bytes used for AF_INET
};

// The host's interfaces now (getifaddrs); empty when they cannot be read.
std::vector<interface_address> read_interface_addresses();

// A local area network when some interface other than loopback is up and
// has an address beyond link-local (169.254/16, fe80::/10), which is all
// that an unconfigured network gives; none otherwise.
network_reach reach_from(std::span<const interface_address> interfaces);

class reachability {
 public:
  network_reach current() const;
  bool internet_reachable() const { return current() != network_reach::none; }

  // true: always a local area network; false: never; empty: the interfaces.
  void set_override(std::optional<bool> reachable) { override_ = reachable; }
  std::optional<bool> override_value() const { return override_; }

 private:
  std::optional<bool> override_;
};

}  // namespace engine
