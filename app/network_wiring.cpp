/*
 * Connects a run's outside services to the world and adds the commands that drive them. The
 * constructor picks the opener and the display by the kind of run, then hands the world plain
 * pointers to members of this object. The destructor withdraws them while the members still exist,
 * so the world must outlive the wiring.
 */
#include "app/network_wiring.h"

#include <chrono>

#include "engine/core/fields.h"
#include "engine/net/system_address_opener.h"
#include "services/notify/desktop_display.h"
#include "services/notify/notify_commands.h"

namespace pelmo_app {

namespace {
// The failure message of net-wait spells out the same 10 s, so change the two together.
constexpr std::chrono::seconds net_wait_limit{10};  // of real time
}

network_wiring::network_wiring(engine::world& w, engine::preference_store& store,
                               const network_settings& settings, bool headless)
    : world_(w) {
  if (!settings.ca_file.empty()) web_.set_ca_file(settings.ca_file);
  server_.base_url = settings.server_url;
  if (headless) {
    auto recorder = std::make_unique<engine::recording_address_opener>();
    // Taken before the move, because opener_ keeps the object only as an address_opener and the
    // opened command needs the recording type. It stays null in a windowed run.
    recorder_ = recorder.get();
    opener_ = std::move(recorder);
    display_ = std::make_unique<services::log_only_display>();
  } else {
    opener_ = std::make_unique<engine::system_address_opener>();
    display_ = std::make_unique<services::desktop_display>();
  }
  // Uses display_, so that must be made first; it is also declared first and therefore destroyed
  // after the service.
  notifications_ = std::make_unique<services::notification_service>(store, *display_);
  world_.add_system(*notifications_);
  world_.set_service(&web_);
  world_.set_service(&reach_);
  world_.set_service(opener_.get());
  world_.set_service(notifications_.get());
  world_.set_service(&server_);
}

network_wiring::~network_wiring() {
  world_.set_service<engine::web_client>(nullptr);
  world_.set_service<engine::reachability>(nullptr);
  // Withdrawn as address_opener, the type it was registered under, whichever opener the run made.
  world_.set_service<engine::address_opener>(nullptr);
  world_.set_service<services::notification_service>(nullptr);
  world_.set_service<pelmo::maker_server>(nullptr);
  world_.remove_system(*notifications_);
}

void network_wiring::add_commands(engine::automation& a) {
  services::add_notify_commands(a, *notifications_);
  a.add_command("reach", [this](std::string_view args, std::ostream& out) {
    if (args == "on") reach_.set_override(true);
    else if (args == "off") reach_.set_override(false);
    else if (args == "auto") reach_.set_override(std::nullopt);
    else if (args.empty()) out << (reach_.internet_reachable() ? "on" : "off") << '\n';
    else throw engine::command_error("usage: reach [on|off|auto]");
  });
  a.add_command("pause", [&a](std::string_view args, std::ostream&) {
    if (!args.empty()) throw engine::command_error("usage: pause");
    // The frame right after the notice lets the game take a step in its new state before the
    // script's next line.
    a.the_world().notify_pause(true);
    a.frame();
  });
  a.add_command("resume", [&a](std::string_view args, std::ostream&) {
    if (!args.empty()) throw engine::command_error("usage: resume");
    a.the_world().notify_pause(false);
    a.frame();
  });
  a.add_command("opened", [this](std::string_view args, std::ostream& out) {
    if (!args.empty()) throw engine::command_error("usage: opened");
    if (!recorder_) throw engine::command_error("opened: addresses go to the desktop's handler in a windowed run");
    for (const std::string& address : recorder_->opened()) out << engine::escape_line(address) << '\n';
  });
  a.add_command("net-wait", [this, &a](std::string_view args, std::ostream&) {
    if (!args.empty()) throw engine::command_error("usage: net-wait");
    const auto deadline = std::chrono::steady_clock::now() + net_wait_limit;
    // Results are taken while no frame runs, so game time stands still
    // however slow the server; the next frame resumes the tasks waiting for
    // them, which may make new requests.
    while (web_.in_flight() > 0) {
      // Worked out anew on each pass, so the limit covers the whole wait and not each round of
      // requests: if the first round takes 7 s, the next has about 3 s left.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !web_.wait_idle(left))
        throw engine::command_error("net-wait: " + std::to_string(web_.in_flight()) +
                                    " web requests still in flight after 10 s");
      a.frame();
    }
  });
}

}  // namespace pelmo_app
