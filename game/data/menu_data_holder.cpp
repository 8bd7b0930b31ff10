#include "game/data/menu_data_holder.h"

#include "game/data/balance_text.h"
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
  // The first load of a run tells the player at once when nothing can be
  // kept; what is stored is read all the same.
  check_saving_possible(w);
  stage = 1;
  hozon = read_text(w, key_prize_counts, absent_text);
  kaijyo = read_text(w, key_unlocks, absent_text);
  if (hozon == absent_text) {
    hozon = first_run_prize_count_text();
    write_texts(w, {{key_first_run_mark, ""}, {key_prize_counts, hozon}});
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

bool dosimo::save() { return store(the_world()); }

bool dosimo::save2() {
  hozon = write_table_text(gomi);
  return write_text(the_world(), key_prize_counts, hozon);
}

bool dosimo::save4() { return store_balance(the_world()); }

bool dosimo::save_sale() {
  hozon = write_table_text(gomi);
  const std::string balance = write_balance_text(coin_balance::money);
  return write_texts(the_world(), {{key_money, balance}, {key_prize_counts, hozon}});
}

}  // namespace pelmo
