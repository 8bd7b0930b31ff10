// A stage machine's coin bed, stepped through the physics facade and, in the
// same run, through raw Bullet built with the very same set-up, to measure
// what the facade costs and whether the chosen coin settings hold: coins rest
// flat, piles settle, nothing tunnels through the floor or into the pusher.
//
//   physics_pusher [--coins=200,300,500] [--seconds=60] [--coin-checks=no]
//                  [--iterations=10] [--ccd=0.03] [--swept=0.3]
//                  [--friction=0.5] [--rolling-friction=0] [--restitution=0]
//                  [--linear-damping=0.05] [--angular-damping=0.5]
//                  [--sleep-linear=0.8] [--sleep-angular=2.5]
//                  [--coin-mass=0.3] [--prize-mass=0.6]
// The defaults are the settings chosen with it (docs/performance.md).
// Prints tables; every figure is from this one run.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_shape.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_world.h"

namespace {

using namespace engine::physics;
using clock_type = std::chrono::steady_clock;

constexpr float dt = 0.02f;
const glm::quat upright{1.0f, 0.0f, 0.0f, 0.0f};

// ---- the settings under test ----

struct tuning {
  int iterations = 10;
  float ccd_threshold = 0.03f;
  float swept_radius = 0.3f;
  float coin_friction = 0.5f;
  float coin_rolling_friction = 0.0f;
  float coin_restitution = 0.0f;
  float coin_linear_damping = 0.05f;
  float coin_angular_damping = 0.5f;
  float sleep_linear = 0.8f;
  float sleep_angular = 2.5f;
  float coin_mass = 0.3f;
  float prize_mass = 0.6f;
  float settle_seconds = 3.0f;
  bool coin_checks = true;  // the flat bed, heap and drop checks before the cabinet
  float seconds = 60.0f;
  std::vector<int> coin_counts{200, 300, 500};
};

// ---- the cabinet ----

constexpr float pusher_z0 = -3.75f;
constexpr glm::vec3 pusher_half{4.95f, 0.5f, 1.5f};
constexpr float pusher_y = 0.51f;
constexpr float coin_radius = 0.35f;
constexpr float coin_half_height = 0.03f;
constexpr float field_top = 0.0f;
constexpr float kill_height = -3.0f;

glm::vec3 pusher_at(double t) {
  return {0.0f, pusher_y, pusher_z0 + 0.5f * static_cast<float>(std::sin(1.15 * t))};
}

body_desc fixed_box(glm::vec3 centre, glm::vec3 half) {
  body_desc d;
  d.type = body_type::fixed;
  d.shape = box_shape{half};
  d.position = centre;
  d.friction = 0.5f;
  return d;
}

std::vector<body_desc> cabinet() {
  return {
      fixed_box({0.0f, -0.25f, -0.5f}, {5.0f, 0.25f, 5.5f}),   // field, z from -6 to the ledge at 5
      fixed_box({0.0f, 1.5f, -6.25f}, {5.0f, 1.5f, 0.25f}),    // back wall
      fixed_box({0.0f, 2.03f, -5.0f}, {5.0f, 1.0f, 0.5f}),     // wall over the pusher, scrapes its top
      fixed_box({-5.25f, 1.5f, -0.5f}, {0.25f, 1.5f, 5.5f}),   // side walls
      fixed_box({5.25f, 1.5f, -0.5f}, {0.25f, 1.5f, 5.5f}),
  };
}

body_desc pusher() {
  body_desc d;
  d.type = body_type::kinematic;
  d.shape = box_shape{pusher_half};
  d.position = pusher_at(0.0);
  d.mass = 50.0f;
  d.friction = 0.4f;
  return d;
}

// What coins and prizes share: damping, continuous detection and sleeping.
body_desc loose_body(const tuning& k, shape s, float mass, glm::vec3 position) {
  body_desc d;
  d.shape = std::move(s);
  d.mass = mass;
  d.position = position;
  d.linear_damping = k.coin_linear_damping;
  d.angular_damping = k.coin_angular_damping;
  d.ccd_motion_threshold = k.ccd_threshold;
  d.ccd_swept_sphere_radius = k.swept_radius;
  d.sleep_linear_speed = k.sleep_linear;
  d.sleep_angular_speed = k.sleep_angular;
  return d;
}

body_desc coin(const tuning& k, glm::vec3 position) {
  body_desc d = loose_body(k, cylinder_shape{coin_radius, coin_half_height}, k.coin_mass, position);
  d.friction = k.coin_friction;
  d.rolling_friction = k.coin_rolling_friction;
  d.restitution = k.coin_restitution;
  return d;
}

// Coins laid flat in staggered layers (never straight columns) in front of
// the pusher.
std::vector<glm::vec3> coin_bed(int count) {
  std::vector<glm::vec3> at;
  const float spacing = 0.72f;
  for (int layer = 0; static_cast<int>(at.size()) < count; ++layer) {
    float shift = (layer % 2) * spacing * 0.5f;
    float y = field_top + coin_half_height + 0.002f + layer * (2 * coin_half_height + 0.01f);
    for (float z = -1.6f + shift; z <= 4.6f && static_cast<int>(at.size()) < count; z += spacing)
      for (float x = -4.6f + shift; x <= 4.6f && static_cast<int>(at.size()) < count; x += spacing)
        at.push_back({x, y, z});
  }
  return at;
}

// Sixty candy prizes of mixed shapes on top of the bed.
std::vector<body_desc> prizes(const tuning& k) {
  std::vector<glm::vec3> pyramid = {{-0.3f, -0.2f, -0.3f}, {0.3f, -0.2f, -0.3f}, {0.3f, -0.2f, 0.3f},
                                    {-0.3f, -0.2f, 0.3f},  {0.0f, 0.25f, 0.0f},  {0.0f, -0.3f, 0.0f}};
  compound_shape dumbbell;
  dumbbell.children.push_back({sphere_shape{0.18f}, {-0.3f, 0.0f, 0.0f}});
  dumbbell.children.push_back({sphere_shape{0.18f}, {0.3f, 0.0f, 0.0f}});
  dumbbell.children.push_back({cylinder_shape{0.08f, 0.3f}, {},
                               glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))});
  std::vector<shape> kinds = {box_shape{{0.3f, 0.2f, 0.25f}}, sphere_shape{0.28f},
                              capsule_shape{0.18f, 0.8f},     cylinder_shape{0.3f, 0.15f},
                              convex_hull_shape{pyramid},     dumbbell};
  std::vector<body_desc> out;
  for (int i = 0; i < 60; ++i) {
    glm::vec3 at{-4.0f + 0.9f * (i % 10), 1.2f + 0.6f * (i / 30), -1.0f + 0.9f * ((i / 10) % 3) + 0.4f * (i / 30)};
    body_desc d = loose_body(k, kinds[i % kinds.size()], k.prize_mass * (0.7f + 0.15f * (i % 5)), at);
    d.friction = 0.6f;
    out.push_back(d);
  }
  return out;
}

// Where a coin that fell off the ledge comes back: dropped from above, like
// a player's coin, along a fixed sequence so both runs drop the same.
glm::vec3 respawn_point(int n) {
  return {-3.5f + 0.7f * (n % 11), 1.5f, -0.8f + 0.5f * ((n / 11) % 3)};
}

// ---- the machine, through the facade or raw ----

struct machine {
  virtual ~machine() = default;
  virtual void step(double t, int& respawns) = 0;
  virtual glm::vec3 coin_position(int i) const = 0;
  virtual glm::vec3 pusher_position() const = 0;
};

struct scene_desc {
  std::vector<body_desc> bodies;  // fixed parts, the pusher, coins, prizes
  int first_coin = 0;
  int coins = 0;
  int pusher = 0;
};

scene_desc make_scene(const tuning& k, int coins) {
  scene_desc s;
  s.bodies = cabinet();
  s.pusher = static_cast<int>(s.bodies.size());
  s.bodies.push_back(pusher());
  s.first_coin = static_cast<int>(s.bodies.size());
  for (glm::vec3 p : coin_bed(coins)) s.bodies.push_back(coin(k, p));
  s.coins = coins;
  for (auto& d : prizes(k)) s.bodies.push_back(d);
  return s;
}

world_settings world_for(const tuning& k) {
  world_settings w;
  w.bounds_min = {-12.0f, -6.0f, -12.0f};
  w.bounds_max = {12.0f, 12.0f, 12.0f};
  w.solver_iterations = k.iterations;
  w.kill_height = kill_height;
  return w;
}

struct facade_machine : machine {
  facade_machine(const tuning& k, const scene_desc& s) : world(world_for(k)), scene(s) {
    for (const auto& d : s.bodies) ids.push_back(world.create_body(d));
  }
  void step(double t, int& respawns) override {
    world.move_kinematic(ids[scene.pusher], pusher_at(t), upright);
    world.step(dt);
    contact_events += world.events().size();
    for (body_id b : world.fallen()) {
      world.teleport(b, respawn_point(respawns++), upright);
      world.set_velocity(b, glm::vec3(0.0f));
      world.set_angular_velocity(b, glm::vec3(0.0f));
    }
  }
  glm::vec3 coin_position(int i) const override {
    return world.pose(ids[scene.first_coin + i])->position;
  }
  glm::vec3 pusher_position() const override { return world.pose(ids[scene.pusher])->position; }

  physics_world world;
  scene_desc scene;
  std::vector<body_id> ids;
  std::size_t contact_events = 0;
};

// Raw Bullet: the facade's own world and body set-up, stepped by hand.
struct raw_machine : machine {
  raw_machine(const tuning& k, const scene_desc& s) : bullet(world_for(k)), scene(s) {
    for (const auto& d : s.bodies) {
      shapes.push_back(make_bullet_shape(d.shape));
      bodies.push_back(make_rigid_body(d, *shapes.back().root));
      bullet.dynamics->addRigidBody(bodies.back().get());
    }
  }
  ~raw_machine() override {
    for (auto& b : bodies) bullet.dynamics->removeRigidBody(b.get());
  }
  void step(double t, int& respawns) override {
    bodies[scene.pusher]->setWorldTransform(to_bt(pusher_at(t), upright));
    bullet.step(dt);
    // What fallen() does for the facade; a body put back above is armed again.
    for (std::size_t i = scene.pusher + 1; i < bodies.size(); ++i) {
      btRigidBody& b = *bodies[i];
      if (b.getWorldTransform().getOrigin().y() >= kill_height) continue;
      btTransform at = to_bt(respawn_point(respawns++), upright);
      b.setWorldTransform(at);
      b.setInterpolationWorldTransform(at);
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      b.activate(true);
      bullet.dynamics->updateSingleAabb(&b);
    }
  }
  glm::vec3 coin_position(int i) const override {
    return to_glm(bodies[scene.first_coin + i]->getWorldTransform().getOrigin());
  }
  glm::vec3 pusher_position() const override {
    return to_glm(bodies[scene.pusher]->getWorldTransform().getOrigin());
  }

  bullet_world bullet;
  scene_desc scene;
  std::vector<bullet_shape> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// ---- measuring ----

struct timing {
  std::vector<double> ms;
  void add(clock_type::duration d) { ms.push_back(std::chrono::duration<double, std::milli>(d).count()); }
  double quantile(double q) {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0.0 : ms[static_cast<std::size_t>(q * (ms.size() - 1))];
  }
};

// A coin whose centre is 0.04 below where it rests flat (0.03) has sunk
// more than half its thickness into the field.
bool through_floor(glm::vec3 p) {
  return p.x > -5.0f && p.x < 5.0f && p.z > -6.0f && p.z < 5.0f && p.y < field_top - 0.01f;
}

bool inside_pusher(glm::vec3 coin, glm::vec3 pusher) {
  glm::vec3 d = glm::abs(coin - pusher);
  return d.x < pusher_half.x - 0.05f && d.y < pusher_half.y - 0.02f && d.z < pusher_half.z - 0.02f;
}

// Coins that sank into the field or into the pusher: at any step of the
// measured time, and at its end.
struct faults {
  std::vector<bool> through, inside;
  int through_at_end = 0, inside_at_end = 0;
  float lowest = 1.0f;  // lowest coin centre over the field
  explicit faults(int coins) : through(coins), inside(coins) {}
  void check(const machine& m, bool at_end) {
    glm::vec3 pusher = m.pusher_position();
    through_at_end = inside_at_end = 0;
    for (std::size_t i = 0; i < through.size(); ++i) {
      glm::vec3 p = m.coin_position(static_cast<int>(i));
      bool sunk = through_floor(p), in = inside_pusher(p, pusher);
      if (p.x > -5.0f && p.x < 5.0f && p.z > -6.0f && p.z < 5.0f) lowest = std::min(lowest, p.y);
      through[i] = through[i] || sunk;
      inside[i] = inside[i] || in;
      through_at_end += at_end && sunk;
      inside_at_end += at_end && in;
    }
  }
  static int count(const std::vector<bool>& v) { return static_cast<int>(std::count(v.begin(), v.end(), true)); }
};

void run_pusher(const tuning& k, int coins) {
  scene_desc scene = make_scene(k, coins);
  facade_machine facade(k, scene);
  raw_machine raw(k, scene);
  machine* both[2] = {&facade, &raw};
  int respawns[2] = {0, 0};
  timing times[2];
  faults seen(coins);

  double t = 0.0;
  int settle = static_cast<int>(k.settle_seconds / dt);
  int measured = static_cast<int>(k.seconds / dt);
  for (int s = 0; s < settle + measured; ++s) {
    t += dt;
    // Interleaved, in turns, so that both share the machine's state and
    // neither always runs with the other's data in the caches.
    for (int turn = 0; turn < 2; ++turn) {
      int m = (s + turn) % 2;
      auto start = clock_type::now();
      both[m]->step(t, respawns[m]);
      auto spent = clock_type::now() - start;
      if (s >= settle) times[m].add(spent);
    }
    if (s >= settle) seen.check(facade, s + 1 == settle + measured);
  }
  // The facade must not change the simulation.
  bool same = respawns[0] == respawns[1];
  for (int i = 0; i < coins; ++i) same = same && facade.coin_position(i) == raw.coin_position(i);

  double fm = times[0].quantile(0.5), f95 = times[0].quantile(0.95);
  double rm = times[1].quantile(0.5), r95 = times[1].quantile(0.95);
  std::printf("| %d | %.2f | %.2f | %.2f | %.2f | %.3f | %.3f | %.1f | %d | %d (%d) | %d (%d) | %.3f | %s |\n", coins,
              fm, f95, rm, r95, fm / rm, f95 / r95, double(facade.contact_events) / (settle + measured),
              respawns[0], seen.through_at_end, faults::count(seen.through), seen.inside_at_end,
              faults::count(seen.inside), seen.lowest, same ? "yes" : "NO");
  std::fflush(stdout);
}

// ---- the coin settings on their own ----

// One flat layer on a still floor: coins must stay put and flat.
void run_flat_bed(const tuning& k) {
  physics_world w(world_for(k));
  w.create_body(fixed_box({0.0f, -0.25f, 0.0f}, {6.0f, 0.25f, 6.0f}));
  std::vector<body_id> coins;
  std::vector<glm::vec3> start;
  for (float z = -4.0f; z <= 4.0f; z += 0.8f)
    for (float x = -4.0f; x <= 4.0f; x += 0.8f) {
      start.push_back({x, coin_half_height + 0.002f, z});
      coins.push_back(w.create_body(coin(k, start.back())));
    }
  for (int s = 0; s < 500; ++s) w.step(dt);
  float drift = 0.0f, tilt = 0.0f;
  int asleep = 0;
  for (std::size_t i = 0; i < coins.size(); ++i) {
    body_pose p = *w.pose(coins[i]);
    drift = std::max(drift, glm::length(glm::vec2(p.position.x - start[i].x, p.position.z - start[i].z)));
    tilt = std::max(tilt, glm::degrees(std::acos(std::min(1.0f, (p.rotation * glm::vec3(0, 1, 0)).y))));
    asleep += w.sleeping(coins[i]);
  }
  std::printf("flat bed, %zu coins, 10 s: largest drift %.4f, largest tilt %.2f deg, asleep %d\n", coins.size(),
              drift, tilt, asleep);
}

// Loose heaps dropped onto a still floor: six staggered layers of 25 coins,
// a little tilted and spinning, in five variants (a heap's fall is chaotic).
// Each must come to rest: when does it fall asleep, and how far do coins
// still creep from 10 to 20 s?
void run_heaps(const tuning& k) {
  std::vector<float> asleep_after;
  float worst_creep = 0.0f, mean_creep = 0.0f;
  const int variants = 5;
  for (int v = 0; v < variants; ++v) {
    physics_world w(world_for(k));
    w.create_body(fixed_box({0.0f, -0.25f, 0.0f}, {6.0f, 0.25f, 6.0f}));
    std::vector<body_id> coins;
    for (int i = 0; i < 150; ++i) {
      int layer = i / 25;
      float shift = 0.37f * (layer % 2);
      glm::vec3 at{-1.5f + 0.75f * (i % 5) + shift, 0.1f + 0.15f * layer, -1.5f + 0.75f * ((i / 5) % 5) + shift};
      glm::quat tilt = glm::angleAxis(glm::radians(4.0f * ((i + v) % 7)), glm::vec3(1.0f, 0.0f, 0.1f * v));
      coins.push_back(w.create_body(coin(k, at)));
      w.teleport(coins.back(), at, glm::normalize(tilt));
      w.set_angular_velocity(coins.back(), {0.3f * ((i + v) % 3), 0.5f, 0.2f * ((i * v) % 4)});
    }
    float settled = -1.0f;
    std::vector<glm::vec3> at_10;
    for (int s = 1; s <= 1000; ++s) {
      w.step(dt);
      if (s == 500)
        for (body_id c : coins) at_10.push_back(w.pose(c)->position);
      if (settled < 0.0f && std::all_of(coins.begin(), coins.end(), [&](body_id c) { return w.sleeping(c); }))
        settled = s * dt;
    }
    asleep_after.push_back(settled < 0.0f ? 99.0f : settled);
    for (std::size_t i = 0; i < coins.size(); ++i) {
      float d = glm::length(w.pose(coins[i])->position - at_10[i]);
      worst_creep = std::max(worst_creep, d);
      mean_creep += d / (coins.size() * variants);
    }
  }
  std::sort(asleep_after.begin(), asleep_after.end());
  std::printf("heaps of 150 coins: asleep after %.1f / %.1f / %.1f s (fastest, median, slowest; 99: not in 20 s); "
              "creep from 10 to 20 s: mean %.4f, largest %.3f\n",
              asleep_after.front(), asleep_after[variants / 2], asleep_after.back(), mean_creep, worst_creep);
}

// Coins thrown at the floor at growing speeds in 24 tilts from flat to edge
// on. Through: the coin passed the floor. Sunk: its centre is below the
// floor's surface, so most of it is inside (a coin landing on its rim can
// wobble like a spun coin, rim deep in the floor, for a few seconds).
void run_tunnel_drops(const tuning& k) {
  int drops = 0, through = 0, sunk_at_2 = 0, sunk_at_4 = 0;
  float lowest = 1.0f;
  for (float speed : {5.0f, 10.0f, 20.0f, 30.0f, 50.0f, 80.0f})
    for (int o = 0; o < 24; ++o) {
      physics_world w(world_for(k));
      w.create_body(fixed_box({0.0f, -0.25f, 0.0f}, {6.0f, 0.25f, 6.0f}));
      glm::vec3 at{0.05f * o, 2.0f + 0.037f * o, 0.0f};
      glm::quat tilt = glm::angleAxis(glm::radians(3.9f * o), glm::normalize(glm::vec3(1.0f, 0.0f, 0.15f * o)));
      body_id c = w.create_body(coin(k, at));
      w.teleport(c, at, tilt);
      w.set_velocity(c, {0.0f, -speed, 0.0f});
      for (int s = 1; s <= 200; ++s) {
        w.step(dt);
        float y = w.pose(c)->position.y;
        if (s > 3) lowest = std::min(lowest, y);
        if (s == 100) sunk_at_2 += y >= -0.5f && y < 0.0f;
      }
      float y = w.pose(c)->position.y;
      ++drops;
      through += y < -0.5f;
      sunk_at_4 += y >= -0.5f && y < 0.0f;
    }
  std::printf("drops at 5 to 80 units/s: %d of %d through the floor; sunk after 2 s %d, after 4 s %d; lowest centre "
              "%.3f\n",
              through, drops, sunk_at_2, sunk_at_4, lowest);
}

// ---- options ----

tuning parse(int argc, char** argv) {
  tuning k;
  std::map<std::string, std::function<void(const char*)>> options = {
      {"--iterations", [&](const char* v) { k.iterations = std::atoi(v); }},
      {"--ccd", [&](const char* v) { k.ccd_threshold = std::strtof(v, nullptr); }},
      {"--swept", [&](const char* v) { k.swept_radius = std::strtof(v, nullptr); }},
      {"--friction", [&](const char* v) { k.coin_friction = std::strtof(v, nullptr); }},
      {"--rolling-friction", [&](const char* v) { k.coin_rolling_friction = std::strtof(v, nullptr); }},
      {"--restitution", [&](const char* v) { k.coin_restitution = std::strtof(v, nullptr); }},
      {"--linear-damping", [&](const char* v) { k.coin_linear_damping = std::strtof(v, nullptr); }},
      {"--angular-damping", [&](const char* v) { k.coin_angular_damping = std::strtof(v, nullptr); }},
      {"--sleep-linear", [&](const char* v) { k.sleep_linear = std::strtof(v, nullptr); }},
      {"--sleep-angular", [&](const char* v) { k.sleep_angular = std::strtof(v, nullptr); }},
      {"--coin-mass", [&](const char* v) { k.coin_mass = std::strtof(v, nullptr); }},
      {"--prize-mass", [&](const char* v) { k.prize_mass = std::strtof(v, nullptr); }},
      {"--coin-checks", [&](const char* v) { k.coin_checks = std::string(v) != "no"; }},
      {"--seconds", [&](const char* v) { k.seconds = std::strtof(v, nullptr); }},
      {"--coins",
       [&](const char* v) {
         k.coin_counts.clear();
         for (char* end = nullptr;; v = end + 1) {
           k.coin_counts.push_back(static_cast<int>(std::strtol(v, &end, 10)));
           if (*end != ',') break;
         }
       }},
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto eq = arg.find('=');
    auto it = options.find(arg.substr(0, eq));
    if (eq == std::string::npos || it == options.end()) {
      std::fprintf(stderr, "physics_pusher: unknown option %s\n", argv[i]);
      std::exit(2);
    }
    it->second(argv[i] + eq + 1);
  }
  return k;
}

}  // namespace

int main(int argc, char** argv) {
  tuning k = parse(argc, argv);
  std::printf("settings: iterations %d, CCD threshold %.3f swept radius %.2f, coin friction %.2f rolling %.3f "
              "restitution %.2f, damping %.2f/%.2f, sleep %.2f/%.2f\n\n",
              k.iterations, k.ccd_threshold, k.swept_radius, k.coin_friction, k.coin_rolling_friction, k.coin_restitution,
              k.coin_linear_damping, k.coin_angular_damping, k.sleep_linear, k.sleep_angular);
  if (k.coin_checks) {
    run_flat_bed(k);
    run_heaps(k);
    run_tunnel_drops(k);
  }
  std::printf("\npusher cabinet, 60 prizes, %.0f s after %.0f s settling, ms per %.2f s step:\n\n", k.seconds,
              k.settle_seconds, dt);
  std::printf("| coins | facade median | facade p95 | raw median | raw p95 | median ratio | p95 ratio | "
              "contact events per step | coins off the ledge | sunk in the floor at end (ever) | "
              "inside the pusher at end (ever) | lowest coin centre | same result |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (int n : k.coin_counts) run_pusher(k, n);
  return 0;
}
