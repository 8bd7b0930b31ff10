#include "game/data/menu_data_holder.h"

#include "game/data/coin_balance.h"
#include "game/data/opening_rule.h"
#include "game/data/store.h"
#include "game/data/table_text.h"

namespace pelmo {

void dosimo::describe(engine::fields& f) {
  f("matumoto", matumoto);
  f("stage", stage);
  describe_tables(f);
  f.op("save", [this] { save(); });
  f.op("save2", [this] { save2(); });
  f.op("save4", [this] { save4(); });
}

void dosimo::load() {
  engine::world& w = the_world();
  stage = 1;
  hozon = read_text(w, key_prize_counts, absent_text);
  kaijyo = read_text(w, key_unlocks, absent_text);
  if (hozon == absent_text) {
    hozon = first_run_prize_count_text();
    write_text(w, key_first_run_mark, "");
    write_text(w, key_prize_counts, hozon);
  }
  if (kaijyo == absent_text) {
    kaijyo = first_run_unlock_text();
    write_text(w, key_unlocks, kaijyo);
  }
  read_texts(w);
  // The opening rule changes only this copy; the stored "L" keeps what the
  // stages last wrote.
  apply_opening_rule(gomi, lomi);
  save();
}

void dosimo::save() { store(the_world()); }

void dosimo::save2() {
  hozon = write_table_text(gomi);
  write_text(the_world(), key_prize_counts, hozon);
}

void dosimo::save4() { store_balance(the_world()); }

}  // namespace pelmo
