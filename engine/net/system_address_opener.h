// The desktop's handler for web addresses: runs `xdg-open ADDRESS` directly
// (posix_spawnp, no shell, so nothing in the address is interpreted), with
// standard input and output on /dev/null so that it cannot disturb the
// automation's output. The child is reaped in the background.
#pragma once

#include <string>

#include "engine/net/address_opener.h"

namespace engine {

class system_address_opener final : public address_opener {
 public:
  // `program` is looked up on PATH unless it holds a slash.
  explicit system_address_opener(std::string program = "xdg-open") : program_(std::move(program)) {}

 private:
  bool launch(const std::string& address) override;
  std::string program_;
};

}  // namespace engine
