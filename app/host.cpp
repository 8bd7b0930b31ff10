/*
 * Builds the world, its services and its systems for one run, then drives the frames: at the wall
 * clock's pace in a window, from a script, or for a set number. The constructor makes what needs
 * no window. The automation, and in a window the drawing, are added before the scene loads. The
 * commands reach back into the store, network, review, ad and render members, so the automation
 * goes before those at teardown.
 */
#include "app/host.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/data_location.h"
#include "app/window_commands.h"
#include "engine/core/fields.h"
#include "engine/core/file_reading.h"
#include "engine/core/log.h"
#include "engine/core/platform_info.h"
#include "engine/physics/physics_commands.h"
#include "engine/ui/ui_commands.h"
#include "game/registry.h"
#include "services/ads/ad_commands.h"
#include "services/notify/schedule_listing.h"
#include "services/review/review_commands.h"

namespace pelmo_app {

// Made in order of need: the components are registered before the world takes the registry, and
// the store is opened before the network wiring and its notification service are given it.
host::host(const options& o) : opts_(o) {
  engine::register_engine_components(registry_);
  pelmo::register_game_behaviours(registry_);
  world_ = std::make_unique<engine::world>(registry_, default_asset_paths());
  engine::platform_info& p = world_->platform();
  p.headless = opts_.headless;
  p.language = opts_.lang ? *opts_.lang : engine::system_language_from_environment();
  // Without --seed the world's generator keeps the state it was made with.
  if (opts_.seed) world_->random().seed(*opts_.seed);
  // A phone's cut-outs, simulated: the window's size no longer decides it.
  if (const auto safe = opts_.safe_area ? parse_safe_area(*opts_.safe_area) : std::nullopt) {
    p.safe_area = *safe;
    p.safe_area_overridden = true;
  }

  const std::filesystem::path data = player_data_dir(opts_.data_dir);
  // A store that failed to open still answers with defaults and logs every
  // failed write, which says more than having no store at all.
  store_.open(data);
  world_->set_service(&store_);
  network_ = std::make_unique<network_wiring>(*world_, store_, network_settings_for(opts_, data), opts_.headless);
  parts_ = std::make_unique<engine::engine_parts>(*world_, opts_.headless);
  using review_presentation = services::stand_in_review_store::presentation;
  review_ = std::make_unique<services::stand_in_review_store>(
      *world_, opts_.headless ? review_presentation::scripted : review_presentation::dialog);
  // Before the first scene, whose advertising object starts the network.
  // Headless, a shown ad waits for the script's `ad finish` or `ad close`.
  services::house_ad_settings ad_settings;
  ad_settings.countdown_runs = !opts_.headless;
  ads_ = std::make_unique<services::house_ad_network>(*world_, ad_settings);
}

// Released by hand because the reverse order of declaration would free the network before the ads.
// The world goes last, since the wiring's destructor still withdraws its services from it.
host::~host() {
  // The objects may still reach the engine parts while they go, and the
  // parts leave the world's systems when they go.
  world_->destroy_all_objects();
  automation_.reset();
  review_.reset();
  render_.reset();  // its ad layer before the ad network
  ads_.reset();
  network_.reset();
  parts_.reset();
  world_.reset();
}

// --notifications wins over the other modes: it loads no scene and opens no window.
int host::run() {
  if (opts_.list_notifications) return list_notifications();
  if (opts_.headless) return run_headless();
  return run_windowed();
}

int host::list_notifications() {
  services::print_schedule(network_->notifications(), std::cout);
  return 0;
}

int host::run_headless() {
  automation_ = std::make_unique<engine::automation>(*world_);
  add_commands(*automation_);
  return run_scripted(*automation_);
}

// Needs an automation that already has its commands. Gives 1 when the scene does not load, the
// screenshot fails, the script cannot be read or the script's run reports failure, else 0.
int host::run_scripted(engine::automation& a) {
  world_->load_scene(opts_.scene);
  a.frame();
  // Checked after one frame and before the script, so a wrong --scene name ends the run without
  // carrying out a line.
  if (world_->active_scene() != opts_.scene) {
    std::cerr << "pelmo: scene \"" << opts_.scene << "\" did not load\n";
    return 1;
  }
  if (opts_.screenshot) {
    // The frame above was the first, so --frames 10 runs nine more here. The screenshot command
    // then runs one of its own to draw the picture.
    for (int i = 1; i < opts_.frames; ++i) a.frame();
    try {
      a.run_line("screenshot " + *opts_.screenshot, std::cout);
    } catch (const std::exception& e) {
      std::cerr << "pelmo: " << e.what() << "\n";
      return 1;
    }
    return 0;
  }
  if (!opts_.script) {
    // --frames 0, which is also the default, stands for 600 frames, about ten seconds of game time
    // at 1/60 s each.
    for (int i = 0; i < (opts_.frames > 0 ? opts_.frames : 600); ++i) a.frame();
    return 0;
  }
  if (*opts_.script == "-") return a.run(std::cin, std::cout, std::cerr) ? 0 : 1;
  std::string why;
  // The file is read whole first, so a reading error is reported before a command has run;
  // standard input is carried out as it comes.
  const auto script = engine::read_whole_file(*opts_.script, why);
  if (!script) {
    std::cerr << "pelmo: " << why << "\n";
    return 1;
  }
  std::istringstream in(*script);
  return a.run(in, std::cout, std::cerr) ? 0 : 1;
}

int host::run_windowed() {
  if (!open_windowed()) return 1;
  // A script or a screenshot drives the frames itself, 1/60 s each.
  if (opts_.script || opts_.screenshot) return run_scripted(*automation_);
  while (step()) {
    if (world_->paused()) {
      // Nothing is drawn, so nothing waits for the display: sleep until the
      // window has news (a restore), looking in now and then for what goes
      // on in the background.
      render_->window().wait_for_event(250);
    } else if (!render_->window().vsync()) {
      // Where the display cannot pace frames, keep to the target frame rate.
      const int fps = std::max(1, world_->platform().target_frame_rate);
      std::this_thread::sleep_until(last_frame_ + std::chrono::duration<double>(1.0 / fps));
    }
  }
  return 0;
}

bool host::open_windowed() {
  render_ = render_stack::open(*world_, parts_->ui(), *ads_);
  if (!render_) {
    std::cerr << "pelmo: cannot open the game's window (see the log above); "
                 "--headless runs without one\n";
    return false;
  }
  automation_ = std::make_unique<engine::automation>(*world_);
  add_commands(*automation_);
  // run_scripted loads the scene itself, so a scripted run must not load it here as well.
  if (!opts_.script && !opts_.screenshot) world_->load_scene(opts_.scene);
  // Taken after the loading, so the first step does not count the load as elapsed time.
  last_frame_ = clock::now();
  return true;
}

// Makes the automation that commands() dereferences; until this or open_windowed has succeeded,
// commands() must not be called by a caller that owns the loop.
void host::open_headless() {
  automation_ = std::make_unique<engine::automation>(*world_);
  add_commands(*automation_);
  world_->load_scene(opts_.scene);
  automation_->frame();
}

// Passes the seconds since the previous step began, 0.02 after 20 ms. Quitting is checked on both
// sides: a request made earlier runs no further frame, and one made during this frame ends the
// loop before it waits again.
bool host::step() {
  if (world_->quit_requested()) return false;
  const auto now = clock::now();
  world_->frame(std::chrono::duration<double>(now - last_frame_).count());
  last_frame_ = now;
  return !world_->quit_requested();
}

// The network, review, ads and parts are dereferenced here, so they must exist before the commands
// are added.
void host::add_commands(engine::automation& a) {
  add_store_commands(a);
  network_->add_commands(a);
  services::add_review_commands(a, *review_);
  services::add_ad_commands(a, *ads_);
  engine::ui::add_ui_commands(a, parts_->ui());
  engine::physics::add_physics_commands(a, parts_->physics());
  // A function and not the pointer itself: headless, render_ is still null here and record may
  // fill it later.
  add_window_commands(a, [this] { return render_.get(); });
  a.add_command("record", [this](std::string_view folder, std::ostream&) {
    if (folder.empty()) throw engine::command_error("usage: record FOLDER");
    if (!opts_.headless) throw engine::command_error("record: only a headless run records its frames");
    if (render_) throw engine::command_error("record: this run records already");
    // Once this is set, the screenshot command finds a render_ in a headless run too.
    render_ = render_stack::open_recording(*world_, parts_->ui(), *ads_, std::string(folder));
    if (!render_) throw engine::command_error("record: cannot write " + std::string(folder));
  });
  a.add_command("screenshot", [this, &a](std::string_view file, std::ostream&) {
    if (file.empty()) throw engine::command_error("usage: screenshot FILE");
    // The request only files the name; the frame below has to run before there is a result. An
    // empty result means success, text is the reason for a failure, and no result means the
    // picture was not taken.
    if (!render_ || !render_->drawing().request_screenshot(std::string(file)))
      throw engine::command_error("nothing is drawn in a headless run");
    a.frame();
    const auto& result = render_->drawing().screenshot_result();
    if (!result || !result->empty())
      throw engine::command_error("screenshot: " + (result ? *result : std::string("not taken")));
  });
}

void host::add_store_commands(engine::automation& a) {
  a.add_command("pref", [this](std::string_view key, std::ostream& out) {
    // A missing key is an answer and not an error, so a script can go on after asking.
    const auto v = store_.lookup(key);
    if (!v) {
      out << "<absent>\n";
      return;
    }
    // The stored type decides the form: text is escaped, a float goes through format_number and an
    // integer is printed as it is.
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, std::string>) out << engine::escape_line(x) << '\n';
          else if constexpr (std::is_same_v<T, float>) out << engine::format_number(x) << '\n';
          else out << x << '\n';
        },
        v->value);
  });
  a.add_command("pref-set", [this](std::string_view args, std::ostream&) {
    // Splits twice from the front: "coins int 100" gives the key coins, the type int and the value
    // 100.
    auto [key, rest] = engine::split_first(args);
    auto [type, value] = engine::split_first(rest);
    if (key.empty() || type.empty())
      throw engine::command_error("usage: pref-set KEY int|float|text VALUE");
    bool ok = false;
    try {
      if (type == "int") {
        const long long n = engine::parse_integer(value);
        // Checked while still 64 bits wide, so 3000000000 is refused instead of being changed by
        // the cast to 32 bits.
        if (n < INT32_MIN || n > INT32_MAX) throw engine::field_error("out of range");
        ok = store_.set_int(key, static_cast<std::int32_t>(n));
      } else if (type == "float") {
        ok = store_.set_float(key, static_cast<float>(engine::parse_double(value)));
      } else if (type == "text") {
        ok = store_.set_text(key, value);
      } else {
        throw engine::command_error("pref-set type must be int, float or text, got \"" +
                                    std::string(type) + "\"");
      }
    } catch (const engine::field_error& e) {
      throw engine::command_error("pref-set " + std::string(key) + ": " + e.what());
    }
    // Success means that the store took the value and also flushed it; either failing is reported
    // to the script.
    if (!ok || !store_.flush()) throw engine::command_error("pref-set " + std::string(key) + ": the store did not keep it");
  });
}

}  // namespace pelmo_app
