/*
 * Loads the shared coin balance at start and stores it on request.
 */
#include "game/menu/ikerude.h"

namespace pelmo {

void ikerude::describe(engine::fields& f) { f.op("save", [this] { save(); }); }

void ikerude::start() { load_balance(the_world()); }

void ikerude::save() { store_balance(the_world()); }

}  // namespace pelmo
