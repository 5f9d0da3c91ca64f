// Reading a keyed file through once before the start-up trusts it: the
// store's check (SQLite's integrity check, which finds every record in
// each index, then every record's length and index bytes against its
// data) against SQLite's quick check alone (which the check once was, and
// which misses an index cut short) and a walk along every key through the
// store (ReadEveryKey). Each iteration opens the file afresh, as a
// start-up does; the argument is the number of contacts in the log file.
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

#include "base/storage/file_layout.h"
#include "base/storage/key_codec.h"
#include "base/storage/record_manager.h"
#include "base/storage/record_store.h"
#include "base/storage/sqlite_store.h"
#include "bench_files.h"
#include "bench_log_file.h"
#include "contest/core/contest_file_specs.h"
#include "contest/core/records.h"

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

void BM_StoreCheck(benchmark::State& state) {
  Run(state, [](RecordStore& s) { return s.Check(); });
}

// PRAGMA quick_check on its own, through SQLite.
void BM_QuickCheckOnly(benchmark::State& state) {
  const std::filesystem::path path = LogFile(int(state.range(0)));
  for (auto _ : state) {
    sqlite3* db = nullptr;
    Require(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, "open");
    sqlite3_stmt* s = nullptr;
    Require(sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &s, nullptr) == SQLITE_OK, "prepare");
    Require(sqlite3_step(s) == SQLITE_ROW, "check");
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadEveryKey(benchmark::State& state) {
  Run(state, [](RecordStore& s) { return ReadEveryKey(s); });
}

BENCHMARK(BM_StoreCheck)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickCheckOnly)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryKey)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
