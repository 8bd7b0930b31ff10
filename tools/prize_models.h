// The 3D models the machines draw: each of the 66 prizes as its kind of
// candy in its flavour's colours (the same looks as its picture), the coin,
// the lock, the candy bags and the marquee's digits. Each model sits in the
// frame of its body in the machine and fits inside the body's colliders
// (tools/scenes/stage_data/prizes.py); sizes are in machine units.
#pragma once

#include <string>
#include <vector>

#include "engine/render/model_file.h"
#include "tools/prize_catalogue.h"

namespace assets {

struct named_model {
  std::string name;  // the file's name without ".model", as scene files name it
  engine::render::model_data model;
};

// "prize_1" to "prize_66".
std::vector<named_model> build_prize_models();
// "coin", "lock", "bag_1" (ball chocolates), "bag_4" (coin chocolates),
// "bag_25" (bars), "bag_37" (jellies), "bag_49" (diced caramels),
// "digit_0" to "digit_9", "hopper".
std::vector<named_model> build_machine_models();

engine::render::model_data prize_model(const prize_look& look);

}  // namespace assets
