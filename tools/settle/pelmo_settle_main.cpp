// pelmo-settle: works out how a stage machine lies at rest, for the build.
//
//   pelmo-settle --assets DIR --scene stageN --out FILE
//
// Loads the stage headless, with its feeders stopped, and plays the coin
// bed in: the pusher runs for a while with the machine's own parts and
// starting prizes put aside, as in a machine that has been played, and the
// hopper puts back the coins that fall out. Then the pusher stops at its
// place (where it rests in a stage until the play is paid) and the bed is
// filled up to it and comes to rest; the machine's
// parts and its starting prizes (field_prizes) are put on the bed, and
// once everything is still again the resting places are written to FILE
// (see game/stage/settled_bed.h). Starting prizes that slide off the field on the way are
// left out; a part of the machine lost on the way fails the run (a lock
// over the ledge would be missing from every play).
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/host/engine_parts.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/preference_store.h"
#include "engine/testing/test_runtime.h"
#include "game/registry.h"
#include "game/stage/coin_hopper.h"
#include "game/stage/feeder.h"
#include "game/stage/pusher.h"
#include "game/stage/settled_bed.h"
#include "game/stage/stage_screen.h"
#include "game/data/coin_balance.h"

namespace {

constexpr double play_in_seconds = 12.0;
constexpr double longest_rest = 20.0;
constexpr double brink_rest = 1.5;   // game seconds for the row on the brink to come to a stop
constexpr int brink_attempts = 3;    // times a prize that fell off the brink is laid again,
constexpr float brink_step = 0.1f;   // each time this much further back
constexpr float stroke = 0.5f;       // the pusher's reach either side of its place
constexpr int reach_coins = 20;      // about two layers across the pusher's forward reach
constexpr double look_every = 0.5;   // game seconds between two looks at the bed
constexpr float still_move = 0.004f; // units between two looks: at rest to the eye
constexpr float no_fall = 0.03f;     // units between two looks: creeping at most

struct options {
  std::filesystem::path assets;
  std::string scene;
  std::filesystem::path out;
};

bool parse(int argc, char** argv, options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i];
    if (k == "--assets") o.assets = argv[i + 1];
    else if (k == "--scene") o.scene = argv[i + 1];
    else if (k == "--out") o.out = argv[i + 1];
    else return false;
  }
  return !o.assets.empty() && !o.scene.empty() && !o.out.empty();
}

int fail(const std::string& why) {
  std::fprintf(stderr, "pelmo-settle: %s\n", why.c_str());
  return 1;
}

// How far the bodies moved since the last look: the farthest and which one.
class stillness {
 public:
  float step(const std::vector<engine::object*>& objs, std::string& who) {
    float farthest = 0.0f;
    std::map<const engine::object*, glm::vec3> now;
    for (engine::object* o : objs) {
      if (!o->active_in_hierarchy()) continue;
      const glm::vec3 p = o->world_position();
      now[o] = p;
      auto it = last_.find(o);
      const float d = it == last_.end() ? 1.0f : glm::length(p - it->second);
      if (d > farthest) {
        farthest = d;
        who = o->path() + " at " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
      }
    }
    last_ = std::move(now);
    return farthest;
  }

 private:
  std::map<const engine::object*, glm::vec3> last_;
};

}  // namespace

int main(int argc, char** argv) {
  options opt;
  if (!parse(argc, argv, opt))
    return fail("usage: pelmo-settle --assets DIR --scene stageN --out FILE");
  engine::set_log_echo(false);
  const auto scratch = std::filesystem::temp_directory_path() /
                       ("pelmo-settle-" + std::to_string(::getpid()) + "-" + opt.scene);
  std::filesystem::remove_all(scratch);
  engine::preference_store store;
  store.open(scratch / "data");
  // The generated folder is an empty one, so no earlier settled state is
  // laid over the scene.
  engine::testing::test_runtime rt({opt.assets / "scenes", opt.assets / "templates", scratch / "generated"});
  engine::register_engine_components(rt.registry);
  pelmo::register_game_behaviours(rt.registry);
  engine::world& w = rt.start();
  w.set_service(&store);
  w.random().seed(1);
  auto parts = std::make_unique<engine::engine_parts>(w, true);

  int rc = 0;
  [&] {
    w.load_scene(opt.scene);
    rt.frames(1);
    engine::object* machine = w.find_path("machine");
    engine::object* own_parts = w.find_path("machine/stages/" + opt.scene);
    auto* pusher = w.first<pelmo::PusherScript>();
    auto* hopper = w.first<pelmo::coin_hopper>();
    if (w.active_scene() != opt.scene || !machine || !own_parts || !pusher || !hopper) {
      rc = fail(opt.scene + ": not a stage machine with its own parts, a pusher and a coin hopper");
      return;
    }
    for (engine::object* o : w.live_objects())
      if (o->get<pelmo::test>() || o->get<pelmo::test1>()) o->set_active(false);
    // The machine runs once the play is paid.
    pelmo::coin_balance::money = 100;
    w.first<pelmo::gui>()->kesi();
    const std::vector<engine::object*> bodies = pelmo::machine_bodies(*machine);
    std::vector<engine::object_ref> kept;
    std::vector<std::string> names;
    for (engine::object* b : bodies) {
      kept.push_back(b->handle());
      names.push_back(b->path());
    }

    // Play the bed in. The machine's moving parts wait aside; its fixed
    // ones (a bumper, the guards, the belts) stay, so the bed forms around
    // them.
    std::vector<engine::object*> aside;
    for (engine::object* b : bodies)
      if (b->active_self() && b->active_in_hierarchy()) aside.push_back(b);
    for (engine::object* b : aside) b->set_active(false);
    rt.seconds(play_in_seconds);
    // Stop the pusher at its place, where it rests in a stage until the
    // play is paid: the frame at which its stroke passes it.
    const auto offset = [&] { return pusher->newPosition.z - pusher->initPosition.z; };
    float last = offset();
    rt.frames(1);
    while (!(std::signbit(offset()) != std::signbit(last) && std::abs(offset()) < 0.01f)) {
      last = offset();
      rt.frames(1);
    }
    pusher->set_enabled(false);

    float moved = 0.0f;
    double rested = 0;
    std::vector<std::string> lost;
    // Rests until nothing moves to the eye (or a long while has passed) and
    // the hopper has made up for the coins that fell out.
    const auto rest = [&](const char* what, double patience = longest_rest) {
      rested = 0;
      stillness still;
      while (rested < patience + longest_rest / 2) {
        rt.seconds(look_every);
        rested += look_every;
        std::vector<engine::object*> all = pelmo::machine_coins(*machine);
        for (auto& k : kept)
          if (k) all.push_back(k.get());
        for (engine::object* p : pelmo::machine_field_prizes(*machine)) all.push_back(p);
        std::string who;
        moved = still.step(all, who);
        for (std::size_t i = 0; i < kept.size(); ++i)
          if (!kept[i] && !names[i].empty()) {
            lost.push_back(names[i]);
            names[i].clear();
          }
        if (std::getenv("PELMO_SETTLE_VERBOSE"))
          std::printf("  %.1f s: %d coins, farthest %.4f: %s\n", rested, hopper->coins(), moved, who.c_str());
        if (hopper->coins() >= hopper->full && moved < still_move) break;
        // Out of patience: the bed creeps on somewhere, but nothing may be
        // caught in mid-fall (it would start asleep in the air).
        if (rested >= patience && moved < no_fall) break;
      }
      std::printf("%s, %s: rested %.1f s\n", opt.scene.c_str(), what, rested);
    };
    // Coins left hanging over the ledge when the pusher stopped would tip
    // over one by one as the bed creeps; they go back to the hopper.
    engine::object* ledge = w.find_path("machine/ledge");
    const float brink = (ledge ? ledge->world_position().z : 3.0f) - 0.2f;
    const auto trim_brink = [&] {
      for (engine::object* c : pelmo::machine_coins(*machine))
        if (c->world_position().z > brink && c->world_position().y > -0.2f) w.destroy(*c);
    };
    rest("the bed");
    trim_brink();
    // Fill the pusher's forward reach, so that the bed lies against the
    // plate and the plate's first stroke after the payment shoves it.
    const auto* plate = pusher->owner().get<engine::physics::box_collider>();
    const glm::vec3 plate_at = pusher->owner().world_position();
    const float front = plate_at.z + plate->size.z / 2;
    const glm::vec3 drop_min = hopper->drop_min, drop_max = hopper->drop_max;
    const int full = hopper->full;
    hopper->drop_min = {-plate->size.x / 2 + 0.4f, plate_at.y + 0.05f, front + 0.36f};
    hopper->drop_max = {plate->size.x / 2 - 0.4f, plate_at.y + 0.15f, front + stroke};
    hopper->full = full + reach_coins;
    rest("the bed, its front trimmed and the pusher's reach filled");
    hopper->drop_min = drop_min;
    hopper->drop_max = drop_max;
    for (engine::object* b : aside) b->set_active(true);
    // The groups of starting prizes in turn; the last, the row on the brink
    // of the ledge, is caught as soon as it has come to a stop there, so
    // that the first pushes after paying tip it over. A prize of that row
    // that falls off is laid again a little further back, up to a few times.
    std::vector<engine::object*> groups;
    for (engine::object* c : own_parts->children())
      if (pelmo::is_field_prizes(*c)) groups.push_back(c);
    int placed = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      engine::object& group = *groups[i];
      const bool brink = i + 1 == groups.size();
      struct laid {
        engine::object_ref prize;
        std::string name;
        glm::vec3 position;
        glm::quat rotation;
      };
      std::vector<laid> row;
      for (engine::object* p : group.children())
        row.push_back({p->handle(), p->name(), p->world_position(), p->world_rotation()});
      placed += static_cast<int>(row.size());
      group.set_active(true);
      if (!brink) {
        rest("with its parts and prizes");
        continue;
      }
      for (int attempt = 1;; ++attempt) {
        rest("with the prizes on the brink", brink_rest);
        int fell = 0;
        for (laid& l : row) {
          if (l.prize) continue;
          ++fell;
          if (attempt > brink_attempts) continue;
          l.position.z -= brink_step;
          if (engine::object* again = w.instantiate(l.name, l.position, l.rotation, &group)) {
            again->set_world_position(l.position);
            again->set_name(l.name);
            l.prize = again->handle();
          }
        }
        if (fell == 0 || attempt > brink_attempts) break;
      }
    }
    if (!lost.empty()) {
      std::string all;
      for (const auto& n : lost) all += (all.empty() ? "" : ", ") + n;
      rc = fail(opt.scene + ": " + all + " left the machine while it settled");
      return;
    }
    std::vector<engine::object*> survivors;
    for (auto& k : kept) survivors.push_back(k.get());
    const std::vector<engine::object*> prizes = pelmo::machine_field_prizes(*machine);
    const pelmo::settled_machine m = pelmo::read_machine_state(*machine, survivors, prizes);
    std::filesystem::create_directories(opt.out.parent_path());
    std::ofstream out(opt.out, std::ios::binary);
    out << pelmo::write_settled_machine(m);
    if (!out) {
      rc = fail("cannot write " + opt.out.string());
      return;
    }
    std::printf("%s: %zu coins, %zu bodies and %zu of %d prizes at rest (moving at most %.4f units in the last "
                "%.1f s)\n", opt.scene.c_str(), m.coins.size(), m.bodies.size(), m.prizes.size(), placed, moved,
                look_every);
  }();
  w.destroy_all_objects();
  parts.reset();
  rt.stop();
  std::filesystem::remove_all(scratch);
  return rc;
}
