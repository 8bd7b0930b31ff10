#include "game/data/store.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/data/save_data.h"

namespace pelmo {

engine::preference_store* store_of(engine::world& w) {
  auto* s = w.service<engine::preference_store>();
  static bool warned = false;
  if (!s && !warned) {
    warned = true;
    engine::log_error("no preference store: the game's progress is not kept");
  }
  return s;
}

std::string read_text(engine::world& w, std::string_view key, std::string_view fallback) {
  auto* s = store_of(w);
  return s ? s->get_text(key, fallback) : std::string(fallback);
}

void write_text(engine::world& w, std::string_view key, std::string_view value) {
  if (auto* s = store_of(w)) {
    s->set_text(key, value);
    s->flush();
  }
}

void set_aside_damaged(engine::world& w, std::string_view key, std::string_view text) {
  write_text(w, damaged_backup_key(key), text);
  log_damaged_text(key);
}

}  // namespace pelmo
