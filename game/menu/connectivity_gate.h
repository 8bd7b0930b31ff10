// `net`: the connectivity gate.
// The connectivity gate: when the menu starts, and whenever the player
// presses the error panel's retry button, it asks the device whether any
// network is reachable and shows the communication-error panel while none
// is. It says nothing about whether a server answers. Main thread only.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace pelmo {

class net : public engine::behaviour {
  PELMO_COMPONENT(net)
 public:
  engine::object_ref inter;  // the communication-error panel

  void describe(engine::fields& f) override;
  void start() override;

  void retry();
  void CheckNetworkState();
};

}  // namespace pelmo
