// Loading a scene file of 1,000 objects (goal: at most 50 ms), and the same
// scene's JSON parse alone, so the ratio shows what building objects costs
// over reading the file. Run: build/bench/scene_load
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace {

// The keys in describe match those write_scene puts in each component entry, so a field renamed on
// one side has to be renamed on the other.
class bench_part : public engine::behaviour {
  PELMO_COMPONENT(bench_part)
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  std::vector<int> table;
  engine::object_ref target;
  void describe(engine::fields& f) override {
    f("count", count);
    f("speed", speed);
    f("label", label);
    f("table", table);
    f("target", target);
  }
};

// Each group counts as one object and its nine children as nine more, so 1000 gives 100 groups and
// 900 parts; a count that is not a multiple of ten is rounded down.
std::filesystem::path write_scene(int objects) {
  const auto dir = std::filesystem::temp_directory_path() / "pelmo-bench-scene";
  std::filesystem::create_directories(dir);
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < objects / 10; ++i) {
    nlohmann::json group = {{"name", "group" + std::to_string(i)},
                            {"position", {i * 0.1, 0, 0}},
                            {"children", nlohmann::json::array()}};
    // Part names repeat from group to group, but group names are unique, so each part's target
    // names exactly one object: its own parent.
    for (int k = 0; k < 9; ++k)
      group["children"].push_back(
          {{"name", "part" + std::to_string(k)},
           {"tag", "kasi"},
           {"position", {0, k * 0.1, 0}},
           {"rotation", {0, k * 10, 0}},
           {"components",
            {{{"type", "bench_part"},
              {"count", k},
              {"speed", 1.5},
              {"label", "piece"},
              {"table", {1, 2, 3, 4, 5, 6, 7, 8}},
              {"target", "group" + std::to_string(i)}}}}});
    list.push_back(group);
  }
  // The temporary stream closes at the end of this statement, so the file is fully written before
  // a caller reads it.
  std::ofstream(dir / "bench1000.json") << nlohmann::json{{"objects", list}}.dump(1);
  return dir;
}

void load_scene_of_1000_objects(benchmark::State& state) {
  engine::set_log_echo(false);
  const auto dir = write_scene(1000);
  engine::component_registry reg;
  reg.add<bench_part>();
  engine::world w(reg, {dir, dir, dir});
  // Writing the file and setting up the world stay outside the loop, so only the loading is timed.
  for (auto _ : state) {
    if (!w.load_scene_now("bench1000")) state.SkipWithError("the scene did not load");
  }
  state.counters["objects"] = static_cast<double>(w.live_objects().size());
}
BENCHMARK(load_scene_of_1000_objects)->Unit(benchmark::kMillisecond);

void parse_json_only(benchmark::State& state) {
  const auto dir = write_scene(1000);
  for (auto _ : state) {
    // Parsing uses up the stream, so each pass opens the file afresh, and that opening is timed
    // too.
    std::ifstream in(dir / "bench1000.json");
    benchmark::DoNotOptimize(nlohmann::json::parse(in));
  }
}
BENCHMARK(parse_json_only)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
