// pelmo in a browser tab. The page (web/shell.html) passes the options from
// its address (?lang=en&seed=3 is --lang en --seed 3) and calls main once;
// from then on the browser calls one game step per animation frame.
// ?headless runs no window and no steps of its own, only the scripts' frames
// (for figures of the game's own cost in the page).
//
// The page reaches the game through the functions exported below: a script
// of automation commands runs between two steps, line by line, exactly as
// `pelmo --script` runs one, and its answers are read back when it is done.
// A `net-wait` lets the browser's event loop run (the results of web
// requests arrive only there) and picks up the next line on a later tick.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/options.h"
#include "engine/net/web_client.h"

namespace {

constexpr std::chrono::seconds net_wait_limit{10};

class page_script {
 public:
  void start(std::string text) {
    lines_.clear();
    std::istringstream in(std::move(text));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(std::move(line));
    }
    next_ = 0;
    out_.str({});
    error_.clear();
    running_ = true;
    waiting_since_.reset();
  }
  bool running() const { return running_; }

  // Runs lines until the script ends, fails or waits for the network.
  void tick(engine::automation& a) {
    while (running_ && next_ < lines_.size()) {
      const std::string& line = lines_[next_];
      if (line.empty() || line.front() == '#') {
        ++next_;
        continue;
      }
      if (line == "net-wait" && !network_settled(a)) return;
      try {
        a.run_line(line, out_);
      } catch (const std::exception& e) {
        error_ = "error: line " + std::to_string(next_ + 1) + ": " + line + ": " + e.what() + "\n";
        running_ = false;
        return;
      }
      waiting_since_.reset();
      ++next_;
    }
    running_ = false;
  }

  // "ok\n" or "failed\n", then the answers, then the error line if any.
  std::string result() const { return (error_.empty() ? "ok\n" : "failed\n") + out_.str() + error_; }

 private:
  // The native net-wait blocks until the requests are done; here each tick
  // takes what has arrived, and a frame runs once they are all in, so the
  // tasks waiting for them resume (and may ask for more).
  bool network_settled(engine::automation& a) {
    auto* web = a.the_world().service<engine::web_client>();
    if (!web || web->in_flight() == 0) return true;
    const auto now = std::chrono::steady_clock::now();
    if (!waiting_since_) waiting_since_ = now;
    web->poll();
    if (web->in_flight() == 0) {
      a.frame();
      return false;  // look again next tick: the frame may have asked for more
    }
    if (now - *waiting_since_ > net_wait_limit) {
      error_ = "error: line " + std::to_string(next_ + 1) + ": net-wait: net-wait: " +
               std::to_string(web->in_flight()) + " web requests still in flight after 10 s\n";
      running_ = false;
    }
    return false;
  }

  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::ostringstream out_;
  std::string error_;
  bool running_ = false;
  std::optional<std::chrono::steady_clock::time_point> waiting_since_;
};

std::unique_ptr<pelmo_app::host> the_host;
bool headless = false;
page_script script;
std::string last_result;

void tick() {
  // A save still being written to the browser's storage holds the game.
  if (EM_ASM_INT({ return Module.pelmoStore ? Module.pelmoStore.busy() : 0; })) return;
  if (script.running()) {
    script.tick(the_host->commands());
    if (!script.running()) last_result = script.result();
  } else if (!headless) {  // headless, only the scripts' commands run frames
    const bool going_on = the_host->step();
    // The moment the first picture is drawn, for the page's load figure.
    EM_ASM({ if (Module.pelmoFirstFrameMs === undefined) Module.pelmoFirstFrameMs = performance.now(); });
    if (!going_on) {
      emscripten_cancel_main_loop();
      EM_ASM({ if (Module.pelmoQuit) Module.pelmoQuit(); });
    }
  }
  EM_ASM({ if (Module.pelmoStore) Module.pelmoStore.persist(); });
}

}  // namespace

extern "C" {

// Starts a script of automation commands; false when one is still running.
EMSCRIPTEN_KEEPALIVE int pelmo_script_start(const char* text) {
  if (!the_host || script.running()) return 0;
  last_result.clear();
  script.start(text);
  return 1;
}

// The finished script's result (see page_script::result); empty while it runs.
EMSCRIPTEN_KEEPALIVE const char* pelmo_script_result() { return last_result.c_str(); }

// The page's tab was hidden (true) or shown again: the application's pause.
EMSCRIPTEN_KEEPALIVE void pelmo_pause(int paused) {
  if (the_host) the_host->commands().the_world().notify_pause(paused != 0);
}

}  // extern "C"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto opts = pelmo_app::parse_options(args, error);
  if (!opts || opts->script || opts->screenshot) {
    std::cerr << "pelmo: " << (opts ? "scripts and screenshots come from the page (Module.pelmoRun)" : error)
              << "\n";
    return 2;
  }
  the_host = std::make_unique<pelmo_app::host>(*opts);
  headless = opts->headless;
  if (headless) the_host->open_headless();
  else if (!the_host->open_windowed()) return 1;
  emscripten_set_main_loop(tick, 0, false);
  return 0;
}
