// In the browser an address opens in a new tab (or the phone's handler for
// it), with no reference back to the game's page. address_opener::open has
// already refused anything but an http(s) address.
#include "engine/net/system_address_opener.h"

#include <emscripten.h>

namespace engine {

bool system_address_opener::launch(const std::string& address) {
  return EM_ASM_INT({
    const w = window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer');
    // With noopener the browser hands back no window; a blocked pop-up
    // throws or is reported by the page's own hook.
    return Module.pelmoOpened ? Module.pelmoOpened(UTF8ToString($0)) : 1;
  }, address.c_str()) != 0;
}

}  // namespace engine
