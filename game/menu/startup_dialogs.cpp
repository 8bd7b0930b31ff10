/*
 * Keeps waiting dialogs in the order offered; `offer` only queues, and `next` does the opening.
 */
#include "game/menu/startup_dialogs.h"

namespace pelmo {

void startup_dialogs::offer(const engine::object_ref& panel) {
  waiting_.push_back(panel);
  next();
}

void startup_dialogs::next() {
  // Closing needs no call here: an inactive or vanished object counts as closed.
  if (const engine::object* o = open_.get(); o && o->active_self()) return;
  while (!waiting_.empty()) {
    open_ = waiting_.front();
    waiting_.pop_front();
    if (engine::object* o = open_.get()) {
      o->set_active(true);
      return;
    }
  }
}

}  // namespace pelmo
