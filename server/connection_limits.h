// Counts the server's open connections, in all and per client address, and
// refuses one more past either cap, so that one client (or a few) cannot hold
// every connection the server can keep. Safe to use from several threads.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class connection_limits {
 public:
  connection_limits(std::size_t total, std::size_t per_address)
      : total_cap_(total), per_address_cap_(per_address) {}

  // Holds one connection's place until it is destroyed.
  class ticket {
   public:
    ticket() = default;
    ticket(ticket&& other) noexcept : owner_(other.owner_), address_(std::move(other.address_)) {
      other.owner_ = nullptr;
    }
    ticket& operator=(ticket&& other) noexcept;
    ~ticket();
    explicit operator bool() const { return owner_ != nullptr; }

   private:
    friend class connection_limits;
    ticket(connection_limits* owner, std::string address)
        : owner_(owner), address_(std::move(address)) {}
    connection_limits* owner_ = nullptr;
    std::string address_;
  };

  // An empty ticket when the connection would pass a cap.
  ticket enter(const std::string& address);

  std::size_t open() const;

 private:
  void leave(const std::string& address);

  const std::size_t total_cap_;
  const std::size_t per_address_cap_;
  mutable std::mutex mutex_;
  std::size_t open_ = 0;
  std::unordered_map<std::string, std::size_t> per_address_;
};

}  // namespace server
