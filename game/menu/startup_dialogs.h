// The dialogs the menu offers on its own when it opens (the promotion, the
// daily bonus, the review survey) open one at a time: a dialog offered
// while another of them is open waits its turn, and opens once every one
// before it has closed, so a bonus day never stacks three panels with
// their edges showing. A dialog whose object is gone by its turn is
// skipped. `next` runs once a frame (the menu controller's update).
// Main thread only.
#pragma once

#include <deque>

#include "engine/core/object.h"

namespace pelmo {

class startup_dialogs {
 public:
  // Opens `panel` now when no dialog offered here is open or waiting;
  // otherwise it waits.
  void offer(const engine::object_ref& panel);
  // Opens the next waiting dialog once the open one has closed.
  void next();
  std::size_t waiting() const { return waiting_.size(); }

 private:
  engine::object_ref open_;
  std::deque<engine::object_ref> waiting_;
};

}  // namespace pelmo
