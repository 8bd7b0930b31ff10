/*
 * Moves the two progress tables between stored text and integer arrays. Reading fills each table
 * and keeps its split pieces; writing takes two steps, as store writes the held texts as they are.
 * A changed table therefore has to go through rebuild_texts first, or the old text is stored.
 */
#include "game/data/progress_tables.h"

#include "engine/core/fields.h"
#include "game/data/store.h"
#include "game/data/table_text.h"

namespace pelmo {

namespace {
template <std::size_t N>
void read_one(engine::world& w, std::string_view key, std::string& text,
              std::array<int, N>& table, std::vector<std::string>& pieces,
              const std::array<int, N>& first_run) {
  if (text == absent_text) {
    // Only a stage entered without the menu (a test or QA start) meets an
    // absent key: it plays with first-run tables.
    table = first_run;
    // The held text stays the absent marker until it is rebuilt from the table.
    pieces = split_table_text(text);
    return;
  }
  table_text_read r = read_table_text(text, table, first_run);
  pieces = std::move(r.pieces);
  // The backup copies the stored row, so it has to come before any write of the repaired text,
  // which so far exists only in memory.
  if (r.damaged) {
    set_aside_damaged(w, key);
    text = write_table_text(table);
  }
}
}  // namespace

void progress_tables::describe_tables(engine::fields& f) {
  f("gomi", gomi);
  f("lomi", lomi);
  f("hairetu", hairetu);
  f("hozon", hozon);
  f("kaijyo", kaijyo);
  f("kaijyo_hairetu", kaijyo_hairetu);
}

void progress_tables::read_texts(engine::world& w) {
  read_one(w, key_prize_counts, hozon, gomi, hairetu, first_run_prize_counts());
  read_one(w, key_unlocks, kaijyo, lomi, kaijyo_hairetu, first_run_unlocks());
}

void progress_tables::rebuild_texts() {
  hozon = write_table_text(gomi);
  kaijyo = write_table_text(lomi);
}

bool progress_tables::store(engine::world& w) const {
  return write_texts(w, {{key_prize_counts, hozon}, {key_unlocks, kaijyo}});
}

void progress_tables::reload(engine::world& w) {
  hozon = read_text(w, key_prize_counts, absent_text);
  kaijyo = read_text(w, key_unlocks, absent_text);
  read_texts(w);
}

}  // namespace pelmo
