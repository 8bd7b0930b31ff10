/*
 * Routes the camera operations through `turner`, which resolves `playerScript` on each call. The
 * four hold operations only set or clear flags that `no::update` reads on later frames.
 */
#include "game/stage/camera_controls.h"

#include <string>

#include "engine/core/log.h"

namespace pelmo {

void un::describe(engine::fields& f) {
  f("playerScript", playerScript);
  f.op("kaim", [this] { kaim(); });
  f.op("kaan", [this] { kaan(); });
  f.op("kaim2", [this] { kaim2(); });
  f.op("kaan2", [this] { kaan2(); });
  f.op("syou", [this] { syou(); });
  f.op("yoko", [this] { yoko(); });
}

no* un::turner(const char* operation) {
  no* n = playerScript.get();
  if (!n)
    engine::log_error("un." + std::string(operation) + " on \"" + owner().path() + "\": no camera turner set");
  return n;
}

void un::kaim() {
  if (no* n = turner("kaim")) n->ok = true;
}
void un::kaan() {
  if (no* n = turner("kaan")) n->ok = false;
}
void un::kaim2() {
  if (no* n = turner("kaim2")) n->ok2 = true;
}
void un::kaan2() {
  if (no* n = turner("kaan2")) n->ok2 = false;
}
void un::syou() {
  // Leaves `ok` and `ok2` as they are, so a turn still held goes on from the new position.
  if (no* n = turner("syou")) n->syoumen();
}
void un::yoko() {
  if (no* n = turner("yoko")) n->migi();
}

}  // namespace pelmo
