/*
 * Turns a machine into a list of resting poses and back. Reading collects coins, bodies and prizes
 * from the object tree and writes them as JSON; at load, settled_start::awake() finds the scene's
 * file, parses it and hands the result to place_settled_machine(). Coins and bodies are matched to
 * their poses by index alone, so both directions rely on collect() walking the tree in the same
 * order.
 */
#include "game/stage/settled_bed.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "game/stage/coin_hopper.h"

namespace pelmo {

namespace {

constexpr const char* coin_tag = "coin";
constexpr std::string_view field_prizes_group = "field_prizes";


}  // namespace

bool is_field_prizes(const engine::object& o) { return o.name().starts_with(field_prizes_group); }

namespace {

// Preorder: the objects below `o` that `keep` picks, without going into
// the groups of starting prizes unless `into_prizes`.
template <class Keep>
void collect(engine::object& o, std::vector<engine::object*>& out, const Keep& keep, bool into_prizes = false) {
  // An object is taken before its children, and `o` itself is tested too, so the order of `out`
  // depends only on the tree.
  if (keep(o)) out.push_back(&o);
  // The group itself has already been offered to `keep`; only what hangs below it is left out.
  // That keeps starting prizes from being counted among the machine's bodies.
  if (is_field_prizes(o) && !into_prizes) return;
  for (engine::object* c : o.children()) collect(*c, out, keep, into_prizes);
}

// An object without a rigid body counts as not moving, so plain scenery stays out of the settled
// state.
bool moves_under_physics(const engine::object& o) {
  const auto* body = o.get<engine::physics::rigid_body>();
  return body && !body->kinematic_on_start;
}

resting_pose pose_of(const engine::object& o) { return {o.world_position(), o.world_rotation()}; }

nlohmann::json pose_json(const resting_pose& p) {
  // Rounds to five decimals, so 1.234567 is written as 1.23457.
  auto r = [](float v) { return std::round(v * 1e5f) / 1e5f; };
  // The rotation goes w first; pose_from() reads the seven numbers in this same order, so the two
  // must change together.
  return {r(p.position.x), r(p.position.y), r(p.position.z),
          r(p.rotation.w), r(p.rotation.x), r(p.rotation.y), r(p.rotation.z)};
}

resting_pose pose_from(const nlohmann::json& j) {
  // Throws rather than returning a default pose; parse_settled_machine() catches it and turns it
  // into its error text.
  if (!j.is_array() || j.size() != 7) throw std::runtime_error("a pose is seven numbers");
  resting_pose p;
  p.position = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  // The rounded components no longer make an exact unit quaternion, so the length is restored
  // before the rotation is used.
  p.rotation = glm::normalize(glm::quat(j[3].get<float>(), j[4].get<float>(), j[5].get<float>(), j[6].get<float>()));
  return p;
}

// Laid where it rests, asleep: it stays exactly there until something
// touches it (the plate, a falling prize), when it wakes as usual.
void place(engine::object& o, const resting_pose& p) {
  o.set_world_position(p.position);
  o.set_world_rotation(p.rotation);
  if (auto* body = o.get<engine::physics::rigid_body>()) body->start_asleep = true;
}

}  // namespace

std::vector<engine::object*> machine_coins(engine::object& machine) {
  std::vector<engine::object*> out;
  // Coins already marked for destruction are left out, so they take up no settled place.
  collect(machine, out, [](const engine::object& o) { return o.tag() == coin_tag && !o.destroy_pending(); });
  return out;
}

std::vector<engine::object*> machine_field_prizes(engine::object& machine) {
  std::vector<engine::object*> out;
  collect(machine, out, [](const engine::object& o) {
    // Takes only direct children of a group, so the parts inside a prize are not listed as prizes
    // of their own. Unlike the other two lists, this one skips hidden objects.
    return o.parent() && is_field_prizes(*o.parent()) && o.active_in_hierarchy() && !o.destroy_pending();
  }, true);
  return out;
}

std::vector<engine::object*> machine_bodies(engine::object& machine) {
  std::vector<engine::object*> out;
  // Coins are excluded by tag because they have their own list, which may differ in length from
  // the scene; bodies must match one to one.
  collect(machine, out, [](const engine::object& o) { return o.tag() != coin_tag && moves_under_physics(o); });
  return out;
}

// Coins are looked up at the time of the call, while bodies and prizes come from the caller.
// `bodies` must be in the order of machine_bodies(), since placing compares names index by index.
settled_machine read_machine_state(engine::object& machine, const std::vector<engine::object*>& bodies,
                                   const std::vector<engine::object*>& prizes) {
  settled_machine m;
  for (engine::object* c : machine_coins(machine)) m.coins.push_back(pose_of(*c));
  for (engine::object* b : bodies) m.bodies.push_back({b->name(), pose_of(*b)});
  for (engine::object* p : prizes) m.prizes.push_back({p->name(), pose_of(*p)});
  return m;
}

std::string write_settled_machine(const settled_machine& m) {
  nlohmann::json j;
  j["coins"] = nlohmann::json::array();
  for (const resting_pose& p : m.coins) j["coins"].push_back(pose_json(p));
  j["bodies"] = nlohmann::json::array();
  for (const settled_body& b : m.bodies) j["bodies"].push_back({{"name", b.name}, {"pose", pose_json(b.pose)}});
  j["prizes"] = nlohmann::json::array();
  for (const settled_body& p : m.prizes) j["prizes"].push_back({{"name", p.name}, {"pose", pose_json(p.pose)}});
  // An indent of 0 still breaks lines between elements, without leading spaces.
  return j.dump(0) + "\n";
}

std::optional<settled_machine> parse_settled_machine(const std::string& text, std::string& error) {
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    settled_machine m;
    // at() throws when a key is missing, so a file without one of the three lists is refused as a
    // whole instead of being read as empty.
    for (const auto& c : j.at("coins")) m.coins.push_back(pose_from(c));
    for (const auto& b : j.at("bodies")) m.bodies.push_back({b.at("name").get<std::string>(), pose_from(b.at("pose"))});
    for (const auto& p : j.at("prizes")) m.prizes.push_back({p.at("name").get<std::string>(), pose_from(p.at("pose"))});
    return m;
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

bool place_settled_machine(engine::object& machine, const settled_machine& m, std::string& error) {
  std::vector<engine::object*> coins = machine_coins(machine);
  const std::vector<engine::object*> bodies = machine_bodies(machine);
  auto* hopper = machine.owner_world().first<coin_hopper>();
  // Extra coins are copied from the hopper's template, so a shortage needs a hopper, and at least
  // one coin in the scene. With 40 coins laid out and 55 settled, 15 are made; with 60 laid out, 5
  // are removed and no hopper is needed.
  if (coins.size() < m.coins.size() && (!hopper || coins.empty())) {
    error = std::to_string(m.coins.size()) + " coins settled and no hopper to make them";
    return false;
  }
  if (bodies.size() != m.bodies.size()) {
    error = std::to_string(bodies.size()) + " bodies in the machine, " + std::to_string(m.bodies.size()) + " settled";
    return false;
  }
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // The names guard the matching by index: two bodies that swapped places in the scene are
    // refused even though the count still agrees.
    if (bodies[i]->name() != m.bodies[i].name) {
      error = "body " + std::to_string(i) + " is \"" + bodies[i]->name() + "\", settled as \"" + m.bodies[i].name + "\"";
      return false;
    }
  }
  engine::world& w = machine.owner_world();
  // The settled bed may hold more coins than the scene lays out (the
  // settling fills the pusher's reach) or fewer (some fell out).
  while (coins.size() > m.coins.size()) {
    // Surplus coins go from the back, so the remaining ones keep their order.
    w.destroy(*coins.back());
    coins.pop_back();
  }
  while (coins.size() < m.coins.size()) {
    // The position given here does not matter, as place() sets the final pose below.
    engine::object* c = w.instantiate(hopper->coin, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &hopper->owner());
    if (!c) {
      error = "cannot make a coin";
      return false;
    }
    coins.push_back(c);
  }
  // Follows the settled count, not the number of coins the scene laid out.
  if (hopper) hopper->full = static_cast<int>(m.coins.size());
  // The loops above have made both lists equally long, so the index fits either one.
  for (std::size_t i = 0; i < coins.size(); ++i) place(*coins[i], m.coins[i]);
  for (std::size_t i = 0; i < bodies.size(); ++i) place(*bodies[i], m.bodies[i].pose);
  // The machine's kinematic parts (the pusher, the guards, shelves and lifts)
  // sleep too, so that resting against them wakes nothing; each wakes when
  // it first moves.
  std::vector<engine::object*> still;
  collect(machine, still, [](const engine::object& o) {
    const auto* body = o.get<engine::physics::rigid_body>();
    return body && body->kinematic_on_start;
  });
  // The lookup cannot be null here, because the filter above took only objects with a body.
  for (engine::object* k : still) k->get<engine::physics::rigid_body>()->start_asleep = true;
  for (const settled_body& p : m.prizes) {
    // A prize that cannot be made is skipped without failing the rest of the bed.
    if (engine::object* prize = w.instantiate(p.name, p.pose.position, p.pose.rotation)) {
      // The copy must carry the plain prize number as its name, as a prize dropped by a feeder
      // does.
      prize->set_name(p.name);
      // The copy already stands at its pose; this call is needed to mark its body as starting
      // asleep.
      place(*prize, p.pose);
    }
  }
  return true;
}

std::filesystem::path settled_machine_file(const std::filesystem::path& generated, const std::string& scene) {
  // A scene named "stage3" gives beds/stage3.json below `generated`.
  return generated / "beds" / (scene + ".json");
}

void settled_start::awake() {
  engine::world& w = the_world();
  const std::string scene = state.empty() ? w.active_scene() : state;
  const std::filesystem::path file = settled_machine_file(w.paths().generated, scene);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::log_info("settled start: no settled state for " + scene + " (" + file.string() +
                     "); the machine starts as the scene lays it out, without its starting prizes");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const std::optional<settled_machine> m = parse_settled_machine(text.str(), error);
  // The order matters: placing is tried only after parsing succeeded, and `error` holds the reason
  // from whichever step failed.
  if (!m || !place_settled_machine(owner(), *m, error)) {
    engine::log_error("settled start: " + file.string() + " does not fit " + scene + ": " + error +
                      "; the machine starts as the scene lays it out, without its starting prizes");
    return;
  }
}


}  // namespace pelmo
