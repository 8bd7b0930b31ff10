// A small window that tells the player something before (or instead of)
// the game: the text and an OK button, drawn with the game's font. SDL's
// own message box draws with the X server's fonts, which often have no
// Japanese at all.
//
// Main thread only; it blocks until the player closes it (OK, Enter,
// Escape or the window's close button).
#pragma once

#include <string>

namespace engine::render {

// False when no window can be had (no display, no font): the caller says it
// another way.
bool show_message_window(const std::string& title, const std::string& text, const std::string& ok);

}  // namespace engine::render
