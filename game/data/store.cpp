/*
 * Reads and writes the game's values through the preference store and reports what could not be
 * kept. Writes flush before they answer, and a failure is shown to the player from here, so a
 * caller only has to undo its own change. Without a store, reads give the fallback and writes
 * answer true, so play goes on with nothing kept.
 */
#include "game/data/store.h"

#include <variant>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/data/save_data.h"
#include "game/data/save_notice.h"

namespace pelmo {

engine::preference_store* store_of(engine::world& w) {
  auto* s = w.service<engine::preference_store>();
  // Static, so the missing store is logged once per run, not on every read and write.
  static bool warned = false;
  if (!s && !warned) {
    warned = true;
    engine::log_error("no preference store: the game's progress is not kept");
  }
  return s;
}

std::string read_text(engine::world& w, std::string_view key, std::string_view fallback) {
  auto* s = store_of(w);
  if (!s) return std::string(fallback);
  // Text is returned as found, and a key with no row gives the fallback. A row that cannot be
  // looked up, or holds another type, counts as damaged and is copied aside before the caller can
  // overwrite it.
  if (auto found = s->lookup(key)) {
    if (auto* text = std::get_if<std::string>(&found->value)) return std::move(*text);
  } else if (!s->has_row(key)) {
    return std::string(fallback);
  }
  set_aside_damaged(w, key);
  return std::string(fallback);
}

bool write_texts(engine::world& w, std::initializer_list<key_text> entries) {
  auto* s = store_of(w);
  if (!s) return true;
  bool kept = true;
  {
    engine::preference_store::transaction together(*s);
    // `kept` stands last so that each entry is still tried after an earlier one failed; put first,
    // it would skip the call.
    for (const auto& [key, value] : entries) kept = s->set_text(key, value) && kept;
    kept = together.commit() && kept;
  }
  kept = s->flush() && kept;
  if (!kept) {
    std::string keys;
    for (const auto& e : entries) keys += (keys.empty() ? "\"" : ", \"") + std::string(e.first) + "\"";
    report_save_failure(w, keys);
  }
  return kept;
}

bool write_text(engine::world& w, std::string_view key, std::string_view value) {
  return write_texts(w, {{key, value}});
}

namespace {
template <class Set>
bool write_one(engine::world& w, std::string_view key, Set set) {
  auto* s = store_of(w);
  if (!s) return true;
  const bool kept = set(*s) && s->flush();
  if (!kept) report_save_failure(w, "\"" + std::string(key) + "\"");
  return kept;
}
}  // namespace

bool write_int(engine::world& w, std::string_view key, int value) {
  return write_one(w, key, [&](engine::preference_store& s) { return s.set_int(key, value); });
}

bool write_float(engine::world& w, std::string_view key, float value) {
  return write_one(w, key, [&](engine::preference_store& s) { return s.set_float(key, value); });
}

void set_aside_damaged(engine::world& w, std::string_view key) {
  auto* s = store_of(w);
  if (!s) return;
  const std::string backup = damaged_backup_key(key);
  // The flush comes before returning, so the backup is written out ahead of whatever the caller
  // stores next under the key.
  if (!s->copy_row(key, backup) || !s->flush()) report_save_failure(w, "\"" + backup + "\"");
  log_damaged_text(key);
}

// A store that is missing altogether is only logged, by store_of; the player is told when it is
// read-only or not open.
void check_saving_possible(engine::world& w) {
  auto* s = store_of(w);
  if (s && s->read_only()) report_saving_impossible(w, s->read_only_reason());
  else if (s && !s->is_open()) report_saving_impossible(w, "the store cannot be opened");
}

}  // namespace pelmo
