#include "engine/net/address_opener.h"

#include <cstdio>

#include "engine/core/log.h"

namespace engine {
namespace {

bool starts_with_scheme(std::string_view address, std::string_view scheme) {
  if (address.size() < scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    char c = address[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != scheme[i]) return false;
  }
  return true;
}

// The address as it may appear in a log line: nothing that could break it.
std::string printable(std::string_view address) {
  std::string out;
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7e || c == '\\') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool is_openable_address(std::string_view address) {
  std::string_view rest;
  if (starts_with_scheme(address, "https://")) {
    rest = address.substr(8);
  } else if (starts_with_scheme(address, "http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
    return false;  // no host
  }
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) return false;
  }
  return true;
}

bool address_opener::open(std::string_view address) {
  if (!is_openable_address(address)) {
    log_error("not opening \"" + printable(address) +
              "\": only http and https addresses are opened");
    return false;
  }
  return launch(std::string(address));
}

}  // namespace engine
