/*
 * Turns show and withdraw requests into libnotify calls on one worker thread. The public methods
 * queue jobs under mutex_ and wake run(), which takes them in order, so a withdrawal closes only
 * notifications queued before it. Failures travel back the same way: report() stores text under
 * the mutex and poll() logs it on the caller's thread. The list of notifications still held is a
 * local of run(), so it needs no lock.
 */
#include "services/notify/desktop_display.h"

#include <cstdlib>
#include <filesystem>

#include <libnotify/notify.h>

#include "engine/core/log.h"

namespace services {

namespace {
// With 32 held, the next successful show lets go of the first, which withdraw_all() can then no
// longer close.
constexpr std::size_t max_kept = 32;
}

bool session_bus_known() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

desktop_display::desktop_display(std::string app_name)
    : app_name_(std::move(app_name)), worker_([this] { run(); }) {}

desktop_display::~desktop_display() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its wait condition and
    // going to sleep.
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_one();
  worker_.join();
}

void desktop_display::show(const displayed_notification& n) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({false, n});
  }
  wake_.notify_one();
}

void desktop_display::withdraw_all() {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({true, {}});
  }
  wake_.notify_one();
}

void desktop_display::poll() {
  std::vector<std::string> reports;
  {
    std::lock_guard lock(mutex_);
    // The swap keeps the lock short: logging happens after it is released.
    reports.swap(reports_);
  }
  for (const std::string& r : reports) engine::log_error(r);
}

void desktop_display::report(std::string message) {
  std::lock_guard lock(mutex_);
  if (failing_) return;
  failing_ = true;
  reports_.push_back("notifications: " + std::move(message) + "; due notifications are only logged");
}

void desktop_display::run() {
  std::vector<void*> on_screen;  // NotifyNotification*, owned here
  bool started = false;
  while (true) {
    job j;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (stop_) break;
      // Moved out so that the lock is free during the libnotify calls below and show() does not
      // wait for the bus.
      j = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (j.withdraw) {
      for (void* p : on_screen) {
        auto* n = static_cast<NotifyNotification*>(p);
        notify_notification_close(n, nullptr);
        g_object_unref(n);
      }
      on_screen.clear();
      continue;
    }
    // Checked for each show job, so a bus socket that appears later is picked up.
    if (!session_bus_known()) {
      report("no session bus for desktop notifications");
      continue;
    }
    // Runs until it first succeeds: a failed start is tried again at the next show.
    if (!started && !(started = notify_init(app_name_.c_str()))) {
      report("libnotify would not start");
      continue;
    }
    do_show(j.shown, on_screen);
  }
  // Drops the references without closing, unlike a withdrawal, and does so before libnotify is
  // shut down.
  for (void* p : on_screen) g_object_unref(static_cast<NotifyNotification*>(p));
  if (started) notify_uninit();
}

void desktop_display::do_show(const displayed_notification& d, std::vector<void*>& on_screen) {
  NotifyNotification* n = notify_notification_new(d.notification.title.c_str(), d.notification.text.c_str(),
                                                  d.notification.small_icon.c_str());
  const notification_importance i = d.channel.importance;
  notify_notification_set_urgency(n, i == notification_importance::low ? NOTIFY_URGENCY_LOW : NOTIFY_URGENCY_NORMAL);
  GError* error = nullptr;
  if (!notify_notification_show(n, &error)) {
    report(std::string("a desktop notification failed: ") + (error ? error->message : "no reason given"));
    if (error) g_error_free(error);
    g_object_unref(n);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    failing_ = false;
  }
  // Kept so that withdraw_all can take them down; the oldest are let go
  // (the player has long seen them) so that a long run does not pile up.
  if (on_screen.size() >= max_kept) {
    g_object_unref(static_cast<NotifyNotification*>(on_screen.front()));
    on_screen.erase(on_screen.begin());
  }
  on_screen.push_back(n);
}

}  // namespace services
