/*
 * Decides whether a web address may be opened and passes it to launch only if so.
 * is_openable_address and open share the check in refusal, which gives the reason that open logs.
 */
#include "engine/net/address_opener.h"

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

// Why the address is not opened, or empty when it is openable.
std::string_view refusal(std::string_view address) {
  std::string_view rest;
  if (starts_with_scheme(address, "https://")) {
    rest = address.substr(8);
  } else if (starts_with_scheme(address, "http://")) {
    rest = address.substr(7);
  } else {
    return "only http and https addresses are opened";
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return "it names no host";
  for (const char c : address)
    if (c == '\n' || c == '\r') return "it holds a line end";
  for (const char c : address) {
    // Plain char may be signed: byte 0xC3 would then be negative and pass for a control character,
    // but as 195 it gets the ASCII message.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') return "it holds a space";
    if (byte < 0x20 || byte == 0x7f) return "it holds a control character";
    if (byte > 0x7f) return "it holds a character that is not plain ASCII";
  }
  return {};
}

}  // namespace

bool is_openable_address(std::string_view address) { return refusal(address).empty(); }

bool address_opener::open(std::string_view address) {
  if (const std::string_view why = refusal(address); !why.empty()) {
    log_error("not opening \"" + outside_text(address) + "\": " + std::string(why));
    return false;
  }
  return launch(std::string(address));
}

}  // namespace engine
