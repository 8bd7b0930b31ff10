// The game's way to its preference store: the one the world carries as a
// service. Every write is flushed at once, so nothing is lost when the game
// is closed or killed between changes; the keys one player action changes
// are written together (write_texts). A write the store does not keep is
// reported to the player at once (save_notice) and answered false, so the
// caller can put back what is stored. Main thread only.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class world;
class preference_store;
}  // namespace engine

namespace pelmo {

// The world's store; nullptr (logged once) when the application has none.
engine::preference_store* store_of(engine::world& w);

// The text under `key`, or `fallback` when there is none. A row of another
// type, or one that cannot be read, is damaged: it is set aside first (see
// set_aside_damaged) and reads as the fallback, as a damaged text reads as
// first-run values.
std::string read_text(engine::world& w, std::string_view key, std::string_view fallback);

// Writes and flushes. False, with the player told, when it was not kept.
// Without a store at all (some tests) there is nothing to keep: true.
bool write_text(engine::world& w, std::string_view key, std::string_view value);

// The same for the number keys (the settings, the day of the bonus check).
bool write_int(engine::world& w, std::string_view key, int value);
bool write_float(engine::world& w, std::string_view key, float value);

using key_text = std::pair<std::string_view, std::string_view>;
// Writes the keys of one player action in one transaction and flushes:
// all kept, or none of them changed. False, with the player told, when
// they were not kept.
bool write_texts(engine::world& w, std::initializer_list<key_text> entries);

// Damaged stored value: copies its row exactly as stored to its backup key
// (flushed) before anything can overwrite it, and logs it.
void set_aside_damaged(engine::world& w, std::string_view key);

// At the start of a run: tells the player when the store can only read.
void check_saving_possible(engine::world& w);

}  // namespace pelmo
