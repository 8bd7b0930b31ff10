// A page cannot see the device's interfaces; the browser only tells whether
// it has a network (navigator.onLine). That is described as one interface,
// up with a routable address while the browser is online, so the game's
// reachability rule reads it as the desktop's local area network.
#include <emscripten.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "engine/net/reachability.h"

namespace engine {

std::vector<interface_address> read_interface_addresses() {
  interface_address a;
  a.name = "browser";
  a.up = EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
  a.family = AF_INET;
  a.address = {192, 0, 2, 1};  // stands for any address the device has
  return {a};
}

}  // namespace engine
