// The game's way to its preference store: the one the world carries as a
// service. Every write is flushed at once, so nothing is lost when the game
// is closed or killed between changes. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class world;
class preference_store;
}  // namespace engine

namespace pelmo {

// The world's store; nullptr (logged once) when the application has none.
engine::preference_store* store_of(engine::world& w);

std::string read_text(engine::world& w, std::string_view key, std::string_view fallback);
// Writes and flushes.
void write_text(engine::world& w, std::string_view key, std::string_view value);

// Damaged stored text: logs it and copies it to its backup key (flushed)
// before anything can overwrite it.
void set_aside_damaged(engine::world& w, std::string_view key, std::string_view text);

}  // namespace pelmo
