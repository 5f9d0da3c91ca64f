// Reading a keyed file through once before the start-up trusts it: SQLite's
// quick_check with the record-length query (the store's Check) against a
// walk along every key through the store (ReadEveryKey). Each iteration
// opens the file afresh, as a start-up does; the argument is the number of
// contacts in the log file.
//
// Run from a directory on a real disk, e.g.
//   file_check_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// The files go to ./benchdata (or $KELVOR_BENCH_DIR).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench_files.h"
#include "bench_log_file.h"
#include "core/contest_file_specs.h"
#include "core/records.h"
#include "storage/file_layout.h"
#include "storage/key_codec.h"
#include "storage/record_manager.h"
#include "storage/record_store.h"
#include "storage/sqlite_store.h"

namespace kelvor {
namespace {

// A log file of `contacts`, made once per size.
std::filesystem::path LogFile(int contacts) {
  static std::map<int, std::filesystem::path> made;
  if (made.count(contacts)) return made[contacts];
  const std::filesystem::path dir = BenchDir();
  const std::string name = "CHECK" + std::to_string(contacts) + ".DT2";
  RecordManager rm(dir);
  MakeFilledLog(rm, dir, name, contacts);
  return made[contacts] = dir / name;
}

template <class Read>
void Run(benchmark::State& state, Read read) {
  const std::filesystem::path path = LogFile(int(state.range(0)));
  Require(sqlite_store::Initialize(), "sqlite");
  for (auto _ : state) {
    std::unique_ptr<RecordStore> store;
    if (sqlite_store::Open(path, store) != 0) state.SkipWithError("open");
    if (read(*store) != 0) state.SkipWithError("check");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_QuickCheck(benchmark::State& state) {
  Run(state, [](RecordStore& s) { return s.Check(); });
}

void BM_ReadEveryKey(benchmark::State& state) {
  Run(state, [](RecordStore& s) { return ReadEveryKey(s); });
}

BENCHMARK(BM_QuickCheck)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryKey)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
