// Leak checking of a program that draws with OpenGL (sanitizer builds).
#pragma once

namespace engine::render {

// The GL driver allocates for itself and never frees; when the program ends
// it is unloaded before the leak checker reports, so its leaks show as from
// an "unknown module" that no suppression can name. In a build with the
// address sanitizer this marks every library loaded now (the driver among
// them, once a context exists) never to be unloaded: what the driver keeps
// then stays reachable from its own data, as it is, and is not reported,
// while a leak of the game's own is. Elsewhere it does nothing.
void keep_loaded_libraries_for_leak_reports();

}  // namespace engine::render
