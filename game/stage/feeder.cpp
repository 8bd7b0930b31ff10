/*
 * Drops prizes one at a time, drawn at random from the item numbers listed for the scene's stage.
 * `begin_scene` reads the stage and loads the templates, and until it has succeeded `fixed_update`
 * does nothing. The countdown, draw and drop are shared; `candidates` and `next_interval`, which
 * `test` and `test1` supply, decide what may fall and how long to wait.
 */
#include "game/stage/feeder.h"

#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/data/game_settings.h"
#include "game/data/stage_number.h"

namespace pelmo {

namespace {

// Both ends of a range are included: {1, 3} gives 1, 2, 3.
std::vector<int> run(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> out;
  for (auto [from, to] : ranges)
    for (int n = from; n <= to; ++n) out.push_back(n);
  return out;
}

// Indexed by stage number, with entry 0 left empty. The lists are static, so the spans handed out
// stay valid.
const std::array<std::vector<int>, 10>& regular_lists() {
  static const std::array<std::vector<int>, 10> lists = {
      std::vector<int>{},
      run({{1, 6}, {49, 51}, {40, 42}}),
      run({{7, 18}, {25, 27}}),
      run({{13, 18}, {25, 30}}),
      run({{31, 36}, {19, 24}}),
      run({{25, 30}, {1, 3}, {49, 51}}),
      run({{13, 24}}),
      run({{37, 42}, {1, 6}}),
      run({{7, 9}, {34, 36}, {49, 51}}),
      run({{1, 42}, {49, 51}}),
  };
  return lists;
}

}  // namespace

std::span<const int> regular_feeder_list(int stage) {
  if (stage < 1 || stage > 9) return {};
  return regular_lists()[static_cast<std::size_t>(stage)];
}

std::span<const int> special_feeder_list(int stage) {
  static const std::vector<int> odd = run({{43, 48}});
  static const std::vector<int> other = run({{52, 54}});
  // Stage 3 gives 43 to 48; stage 4, and any number outside 1 to 9, gives 52 to 54. This list is
  // never empty.
  return stage >= 1 && stage <= 9 && stage % 2 == 1 ? std::span<const int>(odd) : std::span<const int>(other);
}

void prize_feeder::describe(engine::fields& f) {
  f("timeleft", timeleft);
  f("kakudo1", kakudo1);
  f("kakudo2", kakudo2);
  f("kakudo3", kakudo3);
  f("suji", suji);
  f("now", now);
  f("str", str);
  f("obj", obj);
  f("a", a);
}

int prize_feeder::random_between(int lo, int hi) { return the_world().random().range_inclusive(lo, hi); }

bool prize_feeder::begin_scene() {
  engine::world& w = the_world();
  clock_.attach(*this);
  const auto stage = stage_number_from_scene_name(w.active_scene());
  if (!stage) {
    engine::log_error(std::string(type_name()) + " on \"" + owner().path() + "\": scene \"" +
                      w.active_scene() + "\" has no stage number; nothing is dropped");
    return false;
  }
  str = *stage;
  // Template names are the item numbers themselves, and `obj` is indexed by them, so it needs at
  // least 67 entries.
  for (int k = 1; k <= 66; ++k) {
    const std::string name = std::to_string(k);
    if (w.load_template(name, obj[static_cast<std::size_t>(k)])) continue;
    obj[static_cast<std::size_t>(k)] = {};
    // A missing prize leaves its entry empty; a file that is there but is
    // no template stops the loading, as nothing after it can be trusted.
    if (std::filesystem::exists(w.paths().templates / (name + ".json"))) break;
  }
  running_ = true;
  return true;
}

void prize_feeder::fixed_update() {
  if (!running_ || !clock_.running()) return;
  timeleft -= engine::world::fixed_step;
  if (timeleft > 0.0f) return;
  timeleft = next_interval();
  // These draws use the world's shared generator, so adding or reordering one shifts the draws
  // that follow.
  kakudo1 = random_between(-360, 359);
  kakudo2 = random_between(-360, 359);
  kakudo3 = random_between(-360, 359);
  const std::span<const int> list = candidates();
  // The list is copied from slot 1 on, to match the draw below. On stage 2 a draw of 13 picks
  // `list[12]`, which is 25. `now` is not checked against the size of `suji`, so `suji` must hold
  // the longest list, 45 numbers on stage 9, plus slot 0.
  for (std::size_t i = 0; i < list.size() && i + 1 < suji.size(); ++i) suji[i + 1] = list[i];
  if (!list.empty()) now = random_between(1, static_cast<int>(list.size()));
  const int prize = suji[static_cast<std::size_t>(now)];
  if (prize <= 0 || prize >= static_cast<int>(obj.size())) return;
  engine::template_ref& t = obj[static_cast<std::size_t>(prize)];
  // The timer has already restarted, so drawing a prize without a template costs a whole interval.
  if (!t) return;
  // The drawn numbers are a quaternion's x, y, z with w = 1, not angles.
  const glm::quat rotation = glm::normalize(glm::quat(1.0f, float(kakudo1), float(kakudo2), float(kakudo3)));
  engine::object* copy = the_world().instantiate(t, owner().world_position(), rotation);
  if (!copy) return;
  // The tray counts a body by its name: a copy named "49" adds to item 49.
  copy->set_name(std::to_string(prize));
  a = copy->handle();
}

void test::start() {
  // Set before `begin_scene`, so the speed applies even in a scene without a stage number.
  the_world().set_time_scale(game_settings::game_speed);
  begin_scene();
}

std::span<const int> test::candidates() const { return regular_feeder_list(str); }

float test::next_interval() { return game_settings::prize_interval; }

void test1::start() {
  // The first wait is drawn like the later ones, replacing any `timeleft` from the scene; `test`
  // keeps the scene's value for its first drop.
  timeleft = static_cast<float>(random_between(35, 44));
  begin_scene();
}

std::span<const int> test1::candidates() const { return special_feeder_list(str); }

float test1::next_interval() { return static_cast<float>(random_between(35, 44)); }

}  // namespace pelmo
