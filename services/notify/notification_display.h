// Where due notifications appear. The service calls these on the main
// thread; a display that does slow work (a desktop notification over
// D-Bus) does it on a thread of its own and must return at once.
#pragma once

#include <string>
#include <vector>

#include "services/notify/notification_types.h"

namespace services {

struct displayed_notification {
  int id = 0;
  notification_channel channel;
  local_notification notification;
};

class notification_display {
 public:
  virtual ~notification_display() = default;
  virtual void show(const displayed_notification& n) = 0;
  // Takes down every notification this display has shown.
  virtual void withdraw_all() = 0;
  // Once a frame on the main thread: reports what went wrong meanwhile.
  virtual void poll() {}
};

// Shows nothing: the service's log line is all there is. For headless runs.
class log_only_display final : public notification_display {
 public:
  void show(const displayed_notification&) override {}
  void withdraw_all() override {}
};

// Keeps what it was asked to do, for tests.
class recording_display final : public notification_display {
 public:
  void show(const displayed_notification& n) override { shown.push_back(n); }
  void withdraw_all() override { ++withdrawals; }

  std::vector<displayed_notification> shown;
  int withdrawals = 0;
};

}  // namespace services
