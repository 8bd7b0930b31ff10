#include "game/data/stage_data_holder.h"

#include "game/data/store.h"

namespace pelmo {

void ransu::describe(engine::fields& f) {
  f("ransuu", ransuu);
  describe_tables(f);
  f.op("ha", [this] { ha(); });
  f.op("save", [this] { save(); });
}

void ransu::load() {
  engine::world& w = the_world();
  hozon = read_text(w, key_prize_counts, absent_text);
  kaijyo = read_text(w, key_unlocks, absent_text);
  read_texts(w);
}

void ransu::ha() {
  rebuild_texts();
  save();
}

void ransu::save() { store(the_world()); }

}  // namespace pelmo
