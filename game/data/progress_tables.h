// The two progress tables both data holders keep, with the texts they were
// read from: the prize counts `gomi` (stored under "A") and the unlocks
// `lomi` (stored under "L"). Loading repairs a damaged stored text: every
// readable entry is kept, the rest take their first-run value, the damaged
// text is set aside under its backup key, and the held text is rebuilt so
// the next write stores a sound table.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/data/save_data.h"

namespace engine {
class world;
class fields;
}

namespace pelmo {

struct progress_tables {
  std::array<int, prize_count_entries> gomi{};
  std::array<int, unlock_entries> lomi{};
  std::vector<std::string> hairetu;
  std::string hozon;
  std::string kaijyo;
  std::vector<std::string> kaijyo_hairetu;

  // Declares the six fields, in the holders' order.
  void describe_tables(engine::fields& f);
  // Reads hozon into gomi and kaijyo into lomi (table text form). A text
  // that is "HA" (absent) reads as the first-run table.
  void read_texts(engine::world& w);
  // Rebuilds hozon from gomi and kaijyo from lomi.
  void rebuild_texts();
  // Writes hozon under "A" and kaijyo under "L" in one transaction and
  // flushes. False, with the player told, when they were not kept.
  bool store(engine::world& w) const;
  // Reads the stored texts again into both tables: after a write that was
  // not kept, the tables show what is stored.
  void reload(engine::world& w);
};

}  // namespace pelmo
