// Due notifications as desktop notifications (libnotify over the session
// D-Bus, shown by the desktop's notification server).
//
// Every libnotify call runs on the display's own thread, so a slow or stuck
// bus never holds up a frame; show() and withdraw_all() only queue work.
// Without a session bus (no DBUS_SESSION_BUS_ADDRESS and no
// $XDG_RUNTIME_DIR/bus) nothing is tried. A failure (no bus, no server) is
// reported once on the main thread at poll(), until a show succeeds again;
// the service's log line stands in for the notification meanwhile.
//
// The destructor waits for the thread to finish what it is doing (a D-Bus
// call gives up after its own time-out) and drops what is still queued.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/notify/notification_display.h"

namespace services {

// Whether a session bus address can be found, without connecting to it.
bool session_bus_known();

class desktop_display final : public notification_display {
 public:
  explicit desktop_display(std::string app_name = "Pelmo");
  ~desktop_display() override;
  desktop_display(const desktop_display&) = delete;
  desktop_display& operator=(const desktop_display&) = delete;

  void show(const displayed_notification& n) override;
  void withdraw_all() override;
  void poll() override;

 private:
  struct job {
    bool withdraw = false;
    displayed_notification shown;
  };
  void run();
  void do_show(const displayed_notification& n, std::vector<void*>& on_screen);
  void report(std::string message);

  std::string app_name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<job> jobs_;
  std::vector<std::string> reports_;
  bool failing_ = false;  // a failure has been reported and nothing has worked since
  // The browser build shows notifications without a thread to stop.
  [[maybe_unused]] bool stop_ = false;
  std::thread worker_;
};

}  // namespace services
