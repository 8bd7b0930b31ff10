// Turns one SDL event into the engine's input_event. Kept apart from the
// window so that tests can feed it events without one.
#pragma once

#include <optional>

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include "engine/render/input_event.h"

namespace engine::render {

// window_size: the window's size in window pixels, to place touches (which
// SDL gives as fractions of the window). nullopt for events the game does
// not use, and for mouse events SDL made up from touches (the touch itself
// is reported).
std::optional<input_event> translate_sdl_event(const SDL_Event& event, glm::vec2 window_size);

}  // namespace engine::render
