/*
 * Hands out move-only tickets that each stand for one counted place, and takes the place back when
 * a ticket is destroyed or overwritten. Both counts change together under one mutex. A ticket
 * keeps a plain pointer to its connection_limits, which must therefore outlive it.
 */
#include "server/connection_limits.h"

namespace server {

connection_limits::ticket& connection_limits::ticket::operator=(ticket&& other) noexcept {
  if (this != &other) {
    if (owner_) owner_->leave(address_);
    owner_ = other.owner_;
    address_ = std::move(other.address_);
    other.owner_ = nullptr;
  }
  return *this;
}

connection_limits::ticket::~ticket() {
  if (owner_) owner_->leave(address_);
}

connection_limits::ticket connection_limits::enter(const std::string& address) {
  std::lock_guard lock(mutex_);
  if (open_ >= total_cap_) return {};
  std::size_t& from_here = per_address_[address];
  if (from_here >= per_address_cap_) {
    // With a cap of 0 the lookup above has just created this entry; erasing it keeps refused
    // addresses from filling the map.
    if (from_here == 0) per_address_.erase(address);
    return {};
  }
  ++from_here;
  ++open_;
  return {this, address};
}

std::size_t connection_limits::open() const {
  std::lock_guard lock(mutex_);
  return open_;
}

void connection_limits::leave(const std::string& address) {
  std::lock_guard lock(mutex_);
  --open_;
  const auto it = per_address_.find(address);
  if (it != per_address_.end() && --it->second == 0) per_address_.erase(it);
}

}  // namespace server
