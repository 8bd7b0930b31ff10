// One preference store write with flush of a 600-character text (the size of
// the prize-count table), timed write by write: median, 99th percentile and
// worst, against the goals (median 0.5 ms, 99th percentile 2 ms) and against
// the same upsert on a bare SQLite connection in the same run. The bare runs
// in other journal and sync modes show what the store's choice costs.
//
// The database lives under the temporary folder (TMPDIR, else /tmp): set
// TMPDIR to a folder on the disk that holds the player's data to measure it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace {

constexpr int writes_per_run = 5000;  // enough to pass several automatic checkpoints
constexpr int warm_up_writes = 500;
constexpr double goal_median_ms = 0.5;
constexpr double goal_p99_ms = 2.0;

double bare_wal_full_median_ms = 0;  // set by the bare run, which is registered first

class scratch_folder {
 public:
  scratch_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~scratch_folder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Two table texts of exactly 600 characters, alternated so that every write
// changes the stored value.
const std::string& table_text(int i) {
  static const std::string texts[2] = {repeat("-1,", 200), repeat("-2,", 200)};
  return texts[i & 1];
}

struct latency {
  double median_ms;
  double p99_ms;
  double max_ms;
};

latency summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
  };
  return {at(0.5), at(0.99), ms.back()};
}

void report(benchmark::State& state, const std::vector<double>& ms) {
  const latency l = summarise(ms);
  state.counters["median_ms"] = l.median_ms;
  state.counters["p99_ms"] = l.p99_ms;
  state.counters["max_ms"] = l.max_ms;
  state.counters["median_of_goal"] = l.median_ms / goal_median_ms;
  state.counters["p99_of_goal"] = l.p99_ms / goal_p99_ms;
}

// Times `write` once per iteration, in milliseconds.
template <class Write>
std::vector<double> time_writes(benchmark::State& state, Write&& write) {
  std::vector<double> ms;
  ms.reserve(writes_per_run);
  int i = 0;
  // Untimed writes first: the run that comes first otherwise pays for a cold
  // disk and CPU, which skews the ratio between runs.
  for (; i < warm_up_writes; ++i) {
    if (!write(i)) {
      state.SkipWithError("a write failed");
      return ms;
    }
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = write(i++);
    const auto end = std::chrono::steady_clock::now();
    if (!ok) {
      state.SkipWithError("a write failed");
      break;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  return ms;
}

void store_write_600(benchmark::State& state) {
  engine::set_log_echo(true);
  scratch_folder folder;
  engine::preference_store store;
  if (folder.path().empty() || !store.open(folder.path())) {
    state.SkipWithError("cannot open the store");
    return;
  }
  const auto ms = time_writes(
      state, [&](int i) { return store.set_text("A", table_text(i)) && store.flush(); });
  if (ms.empty()) return;
  report(state, ms);
  if (bare_wal_full_median_ms > 0) {
    state.counters["median_of_bare_sqlite"] = summarise(ms).median_ms / bare_wal_full_median_ms;
  }
}

struct bare_mode {
  const char* journal;
  const char* sync;
};
constexpr bare_mode bare_modes[] = {{"WAL", "FULL"}, {"WAL", "NORMAL"}, {"DELETE", "FULL"}};

// The store's upsert on a bare connection: what SQLite itself costs in each
// journal and sync mode.
void bare_sqlite_write_600(benchmark::State& state) {
  const bare_mode mode = bare_modes[state.range(0)];
  state.SetLabel(std::string(mode.journal) + " + synchronous=" + mode.sync);
  scratch_folder folder;
  sqlite3* db = nullptr;
  const std::string file = (folder.path() / "bare.sqlite3").string();
  const std::string setup = std::string("PRAGMA journal_mode=") + mode.journal +
                            "; PRAGMA synchronous=" + mode.sync +
                            "; CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)"
                            " WITHOUT ROWID;";
  sqlite3_stmt* upsert = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(
          db,
          "INSERT INTO prefs(key, type, value) VALUES('A', 'text', ?1)"
          " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
          -1, &upsert, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  const auto ms = time_writes(state, [&](int i) {
    const std::string& text = table_text(i);
    sqlite3_bind_text(upsert, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    const bool done = sqlite3_step(upsert) == SQLITE_DONE;
    sqlite3_reset(upsert);
    return done;
  });
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  if (ms.empty()) return;
  report(state, ms);
  if (state.range(0) == 0) bare_wal_full_median_ms = summarise(ms).median_ms;
}

}  // namespace

BENCHMARK(bare_sqlite_write_600)
    ->DenseRange(0, 2)
    ->Iterations(writes_per_run)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(store_write_600)->Iterations(writes_per_run)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::AddCustomContext("database folder", std::filesystem::temp_directory_path().string());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
