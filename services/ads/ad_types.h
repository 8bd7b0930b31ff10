// The plain values that pass between the game and an advertising network:
// requests, errors, response information, paid values, rewards, adapter
// states and banner sizes. No behaviour; copyable.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace services {

// What the game asks for with a load. The game's requests carry nothing;
// the type is here so that a real SDK's options have a place to go.
struct ad_request {};

// Why a load or a show failed. `message` is the error's text, the part the
// game writes to its log.
struct ad_error {
  int code = 0;
  std::string domain;
  std::string message;
};

// Where a loaded ad came from.
struct response_info {
  std::string response_id;
  std::string adapter;  // the network (or mediation adapter) that served it
  std::string ad_unit;

  // One line, for the log.
  std::string text() const;
};

// What showing an ad earned, as the network reports it.
struct ad_value {
  std::int64_t value_micros = 0;  // millionths of the currency unit
  std::string currency_code;      // ISO 4217, "USD"
};

// What a rewarded ad reports the player has earned.
struct reward {
  double amount = 0.0;
  std::string type;
};

enum class adapter_state { not_ready, ready };

// "NotReady" or "Ready".
std::string_view adapter_state_name(adapter_state s);

struct adapter_status {
  adapter_state state = adapter_state::not_ready;
  std::string description;
  int latency_ms = 0;
};

// What a successful initialisation reports: every adapter by name, in name
// order. An empty map means no adapter reported.
struct initialization_status {
  std::map<std::string, adapter_status> adapters;
};

// A banner's size in density-independent pixels (dp), as the SDKs measure
// it; the network turns it into screen pixels when it draws.
struct ad_size {
  // Asks for the whole width of the screen.
  static constexpr int full_width = -1;

  int width = 320;
  int height = 50;

  bool operator==(const ad_size&) const = default;
};

enum class ad_position { top, bottom, top_left, top_right, bottom_left, bottom_right, centre };

}  // namespace services
