// A headless play of one stage machine at default settings: the game time
// from paying until the first prize reaches the tray, prizes caught per game
// minute, the game time until the stage's lock reaches the tray,
// bodies left on the field, bodies that left the cabinet other than through
// the tray, the gutters or the kill height, coins in the machine at the
// start and at the end, and the cost of a frame against real time. One stage and seed per run, so runs go side by side:
//   build/bench/stage_play STAGE SEED [GAME_MINUTES]
// prints one line of figures (docs/performance.md, "Stage play"). With
// PELMO_WATCH_TAG=TAG set it first prints, every ten game seconds, a line
// "at SECONDS NAME X Y Z" for each body with that tag (where a stage's
// tower blocks come to rest, say); with PELMO_DROP_EVERY=SECONDS it presses
// Drop that often, as a player who swings the arm.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/host/engine_parts.h"
#include "engine/prefs/preference_store.h"
#include "engine/testing/test_runtime.h"
#include "game/data/coin_balance.h"
#include "game/data/stage_data_holder.h"
#include "game/registry.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: stage_play STAGE SEED [GAME_MINUTES]\n");
    return 2;
  }
  const int stage = std::atoi(argv[1]);
  const unsigned seed = static_cast<unsigned>(std::atoi(argv[2]));
  const double minutes = argc > 3 ? std::atof(argv[3]) : 10.0;
  engine::set_log_echo(false);

  const auto dir = std::filesystem::temp_directory_path() /
                   ("pelmo-stage-play-" + std::to_string(::getpid()));
  engine::preference_store store;
  store.open(dir);
  engine::testing::test_runtime rt(engine::testing::game_paths());
  engine::register_engine_components(rt.registry);
  pelmo::register_game_behaviours(rt.registry);
  engine::world& w = rt.start();
  w.set_service(&store);
  w.random().seed(seed);
  auto parts = std::make_unique<engine::engine_parts>(w, true);

  // The menu first, as a player would come: it makes the first-run data.
  w.load_scene("saisyo");
  rt.frames(2);
  w.load_scene("stage" + std::to_string(stage));
  rt.frames(2);
  w.call_operation(nullptr, "gui", "kesi");
  auto* data = w.first<pelmo::ransu>();
  if (!data || w.active_scene() != "stage" + std::to_string(stage)) {
    std::fprintf(stderr, "stage_play: stage %d did not load\n", stage);
    return 1;
  }

  const auto coins_now = [&w] { return static_cast<int>(w.find_all_with_tag("coin").size()); };
  const int coins_at_start = coins_now();
  double lock_at = -1;
  double first_at = -1;
  int escaped = 0;
  std::vector<int> per_minute;
  int caught_before = 0;
  const double start = w.time().game_time;
  const auto wall0 = std::chrono::steady_clock::now();
  std::uint64_t frames = 0;
  const char* watched = std::getenv("PELMO_WATCH_TAG");
  double watch_next = start + 10.0;
  const char* drop_every = std::getenv("PELMO_DROP_EVERY");
  const double drop_gap = drop_every ? std::atof(drop_every) : 0.0;
  double drop_next = start + drop_gap;
  for (int m = 0; m < static_cast<int>(minutes); ++m) {
    const double until = start + (m + 1) * 60.0;
    while (w.time().game_time < until) {
      rt.frames(1);
      ++frames;
      if (lock_at < 0 && data->lomi[static_cast<std::size_t>(stage)] > 0) lock_at = w.time().game_time - start;
      if (first_at < 0 && parts->audio().times_played("catch") > 0) first_at = w.time().game_time - start;
      if (drop_gap > 0 && w.time().game_time >= drop_next) {
        w.call_operation(nullptr, "anime", "go1");
        drop_next += drop_gap;
      }
      if (watched && w.time().game_time >= watch_next) {
        for (engine::object* o : w.find_all_with_tag(watched)) {
          if (!o->active_in_hierarchy()) continue;
          const glm::vec3 p = o->world_position();
          std::printf("at %.0f %s %.3f %.3f %.3f\n", watch_next - start, o->name().c_str(), p.x, p.y, p.z);
        }
        watch_next += 10.0;
      }
    }
    const int caught = parts->audio().times_played("catch");
    per_minute.push_back(caught - caught_before);
    caught_before = caught;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  // A catch's durable store: both tables rebuilt, written and flushed. Each
  // time the count changes, as a catch changes it (SQLite skips writing a
  // row that is stored already, which would time nothing).
  std::vector<double> store_ms;
  for (int i = 0; i < 200; ++i) {
    data->gomi[1] = 1000 + i;
    data->lomi[19] = i % 2;
    const auto t0 = std::chrono::steady_clock::now();
    data->ha();
    store_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(store_ms.begin(), store_ms.end());
  int on_field = 0;
  for (engine::object* o : w.live_objects()) {
    if (o->tag() != "kasi") continue;
    const glm::vec3 p = o->world_position();
    if (std::abs(p.x) > 4.6f || p.z < -5.2f || p.y > 6.0f) ++escaped;
    else ++on_field;
  }
  std::string minutes_text;
  for (int n : per_minute) minutes_text += (minutes_text.empty() ? "" : ",") + std::to_string(n);
  const double game_seconds = w.time().game_time - start;
  const auto seconds_text = [](double s) { return s < 0 ? std::string("not yet") : std::to_string(static_cast<int>(s)) + " s"; };
  std::printf("stage %d seed %u: first prize %s, lock %s, caught per minute [%s], on field %d, escaped %d, "
              "coins %d at the start and %d at the end, %.2f ms a frame, %.1fx real time, catch store median %.3f ms\n",
              stage, seed, seconds_text(first_at).c_str(), seconds_text(lock_at).c_str(),
              minutes_text.c_str(), on_field, escaped, coins_at_start, coins_now(), 1000.0 * wall / static_cast<double>(frames),
              game_seconds / wall, store_ms[store_ms.size() / 2]);
  w.destroy_all_objects();
  parts.reset();
  rt.stop();
  std::filesystem::remove_all(dir);
  return 0;
}
