// A private session bus (its own dbus-daemon) with a stand-in desktop
// notification server on it, which keeps every Notify and
// CloseNotification it is sent. For testing the desktop display against
// real D-Bus calls. The bus's address is put in DBUS_SESSION_BUS_ADDRESS
// for the test's lifetime.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _GMainLoop GMainLoop;
typedef struct _GDBusConnection GDBusConnection;

namespace notify_test {

struct received_notification {
  std::uint32_t id;
  std::string app_name, icon, summary, body;
  int urgency;  // -1 when no urgency hint was sent
};

class fake_notification_server {
 public:
  fake_notification_server();
  ~fake_notification_server();
  fake_notification_server(const fake_notification_server&) = delete;
  fake_notification_server& operator=(const fake_notification_server&) = delete;

  // False when no bus could be started or the name could not be owned.
  bool running() const { return running_; }

  // Waits (up to 5 s) until `count` notifications / closes have come.
  std::vector<received_notification> wait_for_notifications(std::size_t count);
  std::vector<std::uint32_t> wait_for_closes(std::size_t count);

  // Called from the bus thread.
  std::uint32_t notified(received_notification n);
  void closed(std::uint32_t id);

 private:
  void serve(std::string address);

  pid_t daemon_ = -1;
  std::string old_address_;
  bool had_address_ = false;
  bool running_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ready_ = false;
  std::vector<received_notification> notifications_;
  std::vector<std::uint32_t> closes_;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
};

}  // namespace notify_test
