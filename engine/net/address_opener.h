// Opening a web address with the system's handler (a browser or a store
// app), as the promotion panel does on a tap. Only http:// and https://
// addresses made of printable ASCII with a host are opened; anything else
// (other schemes, spaces, control characters such as a trailing line end,
// non-ASCII bytes) is refused and logged with engine::log_error.
//
// Threads: the owner's thread (the main thread); open() never waits for the
// handler to finish.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

bool is_openable_address(std::string_view address);

class address_opener {
 public:
  virtual ~address_opener() = default;

  // True when the address was handed to the handler.
  bool open(std::string_view address);

 protected:
  // Called only with an openable address.
  virtual bool launch(const std::string& address) = 0;
};

// For headless runs and tests: keeps each opened address, in order.
class recording_address_opener final : public address_opener {
 public:
  const std::vector<std::string>& opened() const { return opened_; }
  void clear() { opened_.clear(); }

 private:
  bool launch(const std::string& address) override {
    opened_.push_back(address);
    return true;
  }
  std::vector<std::string> opened_;
};

}  // namespace engine
