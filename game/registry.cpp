#include "game/registry.h"

#include "engine/core/registry.h"
#include "game/data/dosimo.h"
#include "game/data/ransu.h"
#include "game/menu/ikerude.h"
#include "game/stage/gui.h"

namespace pelmo {

void register_game_behaviours(engine::component_registry& r) {
  r.add<dosimo>();
  r.add<ransu>();
  r.add<ikerude>();
  r.add<gui>();
}

}  // namespace pelmo
