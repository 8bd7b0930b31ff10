/*
 * Finds one shared sound source by name at start and plays a clip through it on request.
 */
#include "game/stage/effect_player.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace pelmo {

void koukaon::describe(engine::fields& f) {
  f("tore3", tore3);
  f("tama", tama);
  f.op("wa", [this] { wa(); });
}

void koukaon::start() {
  engine::object* o = the_world().find("KOUKA");
  if (!o || !o->get<engine::sound_source>()) {
    engine::log_error("koukaon on \"" + owner().path() +
                      "\": no object \"KOUKA\" with a sound source; its effect stays silent");
    // `tama` is a scene field too; clearing it makes `wa` do nothing instead of using a source set
    // there.
    tama.reset();
    return;
  }
  tama = o->get_ref<engine::sound_source>();
}

void koukaon::wa() {
  if (auto* source = tama.get()) source->play_one_shot(tore3);
}

}  // namespace pelmo
