/*
 * Fills the stage's tables from the store and writes them back after a change.
 */
#include "game/data/stage_data_holder.h"

#include "game/data/store.h"

namespace pelmo {

void ransu::describe(engine::fields& f) {
  f("ransuu", ransuu);
  describe_tables(f);
  f.op("ha", [this] { ha(); });
  f.op("save", [this] { save(); });
}

void ransu::load() { reload(the_world()); }

bool ransu::ha() {
  // save writes the held texts, not the tables, so they are rebuilt first.
  rebuild_texts();
  if (save()) return true;
  reload(the_world());
  return false;
}

bool ransu::save() { return store(the_world()); }

}  // namespace pelmo
