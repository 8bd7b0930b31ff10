// In the browser due notifications are the browser's own (the Notification
// API), shown only where the player has granted the page that permission;
// the permission is asked for at the first notification shown, and a refusal
// is reported once, the service's log line standing in meanwhile.
#include "services/notify/desktop_display.h"

#include <emscripten.h>

#include "engine/core/log.h"

namespace services {

bool session_bus_known() { return false; }

desktop_display::desktop_display(std::string app_name) : app_name_(std::move(app_name)) {}

desktop_display::~desktop_display() { withdraw_all(); }

void desktop_display::show(const displayed_notification& n) {
  const std::string tag = "pelmo-" + std::to_string(n.id);
  const int state = EM_ASM_INT({
    if (typeof Notification === 'undefined') return 2;
    const show = () => {
      const n = new Notification(UTF8ToString($0), {body: UTF8ToString($1), tag: UTF8ToString($2)});
      (Module.pelmoNotifications = Module.pelmoNotifications || []).push(n);
    };
    if (Notification.permission === 'granted') { show(); return 0; }
    if (Notification.permission === 'denied') return 1;
    Notification.requestPermission().then((p) => { if (p === 'granted') show(); });
    return 0;
  }, n.notification.title.c_str(), n.notification.text.c_str(), tag.c_str());
  if (state == 0) {
    failing_ = false;
  } else if (!failing_) {
    failing_ = true;
    report(state == 1 ? "notifications: the player has not allowed this page to show them"
                      : "notifications: this browser cannot show them");
  }
}

void desktop_display::withdraw_all() {
  EM_ASM({
    for (const n of Module.pelmoNotifications || []) n.close();
    Module.pelmoNotifications = [];
  });
}

void desktop_display::report(std::string message) { reports_.push_back(std::move(message)); }

void desktop_display::poll() {
  for (const std::string& r : reports_) engine::log_error(r);
  reports_.clear();
}

void desktop_display::run() {}

void desktop_display::do_show(const displayed_notification&, std::vector<void*>&) {}

}  // namespace services
