// What a heap of prizes costs a frame as it grows: 100, 300 and 1,000 of the
// game's own prize templates on a pusher field, through the world's whole
// frame (the behaviour walk, the physics system, Bullet), headless.
//
//   prize_heap [--prizes=100,300,1000] [--seconds=10] [--settle=4]
//
// The field is as deep as a stage machine's and as wide as the prizes need
// for the same heap everywhere (about two layers), so a cost that grows
// faster than the prizes is the engine's, not a deeper heap's. A pusher
// sweeps the back, prizes fall off the open front and are dropped back in
// from above as new objects (so the continuous-collision sweeps of falling
// prizes are part of it), keeping the count. Each frame is one fixed step of
// 0.02 s, timed on its own. The line per count gives the frame's median,
// mean and 95th percentile, the mean per prize, that against the smallest
// count's ("per prize against 100": 1.0 is linear), the bodies awake and
// the prizes dropped per second.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/host/engine_parts.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/testing/test_runtime.h"

namespace {

using clock_type = std::chrono::steady_clock;
using engine::object;
using engine::world;

constexpr int prize_templates = 54;  // assets/templates/1.json .. 54.json
constexpr float depth = 4.0f;        // the field, from the pusher to the front edge
constexpr float area_per_prize = 0.12f;
constexpr float pusher_depth = 1.5f;

struct options {
  std::vector<int> counts{100, 300, 1000};
  double seconds = 10.0;
  double settle = 4.0;
};

options parse(int argc, char** argv) {
  options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      const std::string p = std::string("--") + name + "=";
      return a.rfind(p, 0) == 0 ? a.c_str() + p.size() : nullptr;
    };
    if (const char* v = value("prizes")) {
      o.counts.clear();
      for (const char* p = v; *p;) {
        o.counts.push_back(std::max(1, std::atoi(p)));
        while (*p && *p != ',') ++p;
        if (*p == ',') ++p;
      }
    } else if (const char* v2 = value("seconds")) {
      o.seconds = std::atof(v2);
    } else if (const char* v3 = value("settle")) {
      o.settle = std::atof(v3);
    } else {
      std::fprintf(stderr, "usage: prize_heap [--prizes=100,300,1000] [--seconds=10] [--settle=4]\n");
      std::exit(2);
    }
  }
  return o;
}

object& fixed_box(world& w, const char* name, glm::vec3 centre, glm::vec3 size) {
  object& o = w.create_object(name);
  o.local().position = centre;
  o.add<engine::physics::box_collider>().size = size;
  return o;
}

// A small random sequence of its own, so each count drops alike.
struct sequence {
  unsigned state = 12345;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

struct heap_run {
  int prizes;
  double width;
  std::vector<double> ms;
  double awake = 0.0;
  int dropped = 0;
};

heap_run run(int count, const options& opt) {
  engine::testing::test_runtime rt(engine::testing::game_paths());
  engine::register_engine_components(rt.registry);
  world& w = rt.start();
  auto parts = std::make_unique<engine::engine_parts>(w, true);
  auto& physics = parts->physics().simulation();
  physics.set_kill_height(-2.0f);

  heap_run r{count, count * area_per_prize / depth, {}, 0.0, 0};
  const float width = static_cast<float>(r.width);
  fixed_box(w, "field", {0.0f, -0.25f, 0.0f}, {width + 1.0f, 0.5f, depth + 2 * pusher_depth});
  fixed_box(w, "left", {-0.5f * width - 0.25f, 1.0f, 0.0f}, {0.5f, 2.0f, depth + 2 * pusher_depth});
  fixed_box(w, "right", {0.5f * width + 0.25f, 1.0f, 0.0f}, {0.5f, 2.0f, depth + 2 * pusher_depth});
  fixed_box(w, "back", {0.0f, 1.0f, -0.5f * depth - pusher_depth - 0.25f}, {width, 2.0f, 0.5f});
  object& pusher = w.create_object("pusher");
  const float pusher_z = -0.5f * depth - 0.5f * pusher_depth;
  pusher.local().position = {0.0f, 0.75f, pusher_z};
  pusher.add<engine::physics::box_collider>().size = {width, 1.5f, pusher_depth};
  auto& pusher_body = pusher.add<engine::physics::rigid_body>();
  pusher_body.kinematic_on_start = true;
  pusher_body.mass = 50.0f;
  // The field's front: the whole front edge is open, as a machine's ledge.
  sequence random;
  std::vector<engine::object_ref> live;
  auto drop = [&](float y) {
    const int t = 1 + static_cast<int>(random.next() * prize_templates) % prize_templates;
    const glm::vec3 at{(random.next() - 0.5f) * (width - 0.8f), y, -0.5f * depth + 0.3f + random.next() * 0.5f * depth};
    const glm::quat turn = glm::angleAxis(random.next() * 6.28f, glm::normalize(glm::vec3(random.next(), 1.0f, random.next())));
    if (object* o = w.instantiate(std::to_string(t), at, turn)) live.push_back(o->handle());
  };
  // Laid in as layers falling in turn, then kept at the count.
  for (int i = 0; i < count; ++i) drop(0.6f + 0.8f * static_cast<float>(i % 4));

  double t = 0.0;
  auto frame = [&]() {
    t += world::fixed_step;
    pusher.local().position.z = pusher_z + 0.5f * static_cast<float>(std::sin(1.15 * t));
    w.frame(world::fixed_step);
    std::erase_if(live, [](const engine::object_ref& o) { return !o.get(); });
    const int missing = count - static_cast<int>(live.size());
    for (int i = 0; i < missing; ++i) drop(2.0f);
    return missing;
  };
  for (double s = 0.0; s < opt.settle; s += world::fixed_step) frame();
  long awake_sum = 0;
  for (double s = 0.0; s < opt.seconds; s += world::fixed_step) {
    const auto t0 = clock_type::now();
    const int dropped = frame();
    r.ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - t0).count());
    r.dropped += dropped;
    for (const auto& o : live)
      if (auto* b = o.get()->get<engine::physics::rigid_body>(); b && !b->sleeping()) ++awake_sum;
  }
  r.awake = static_cast<double>(awake_sum) / static_cast<double>(r.ms.size());
  w.destroy_all_objects();
  parts.reset();
  rt.stop();
  return r;
}

double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

double mean(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s += x;
  return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

}  // namespace

int main(int argc, char** argv) {
  const options opt = parse(argc, argv);
  engine::set_log_echo(false);
  std::printf("prize heap: %.0f s measured after %.0f s, one 0.02 s step a frame\n\n", opt.seconds, opt.settle);
  std::printf("| prizes | field width | median | mean | p95 | mean per prize | per prize against %d | awake | dropped per s |\n",
              opt.counts.front());
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  double first_per_prize = 0.0;
  for (int count : opt.counts) {
    const heap_run r = run(count, opt);
    const double per_prize = 1000.0 * mean(r.ms) / count;  // microseconds
    if (first_per_prize == 0.0) first_per_prize = per_prize;
    std::printf("| %d | %.1f | %.2f ms | %.2f ms | %.2f ms | %.2f us | %.2fx | %.0f | %.1f |\n", count, r.width,
                quantile(r.ms, 0.5), mean(r.ms), quantile(r.ms, 0.95), per_prize, per_prize / first_per_prize,
                r.awake, r.dropped / opt.seconds);
    std::fflush(stdout);
  }
  return 0;
}
