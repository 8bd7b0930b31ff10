/*
 * Looks up a line renderer once in start(), then copies the two weights' world positions into its
 * end points in update().
 */
#include "game/stage/weight_line.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace pelmo {

void Line::start() {
  engine::object* o = the_world().find("LineRendererObject");
  auto* line = o ? o->get<engine::render::line_renderer>() : nullptr;
  if (!line) {
    engine::log_error("Line on \"" + owner().path() +
                      "\": no object \"LineRendererObject\" with a line renderer; no line is drawn");
    // Clears whatever the field held before, so that update() stops at its null check and moves no
    // other line.
    lineY.reset();
    return;
  }
  lineY = o->get_ref<engine::render::line_renderer>();
}

void Line::update() {
  engine::render::line_renderer* line = lineY.get();
  if (!line) return;
  if (engine::object* w = omori1.get()) line->from = w->world_position();
  if (engine::object* w = omori2.get()) line->to = w->world_position();
}

}  // namespace pelmo
