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
#include "core/contest_file_specs.h"
#include "core/records.h"
#include "storage/file_layout.h"
#include "storage/key_codec.h"
#include "storage/record_manager.h"
#include "storage/record_store.h"
#include "storage/sqlite_store.h"

namespace kelvor {
namespace {

// A log file of `contacts` made by the record manager and filled in one
// transaction through the same key encoding.
std::filesystem::path LogFile(int contacts) {
  static std::map<int, std::filesystem::path> made;
  if (made.count(contacts)) return made[contacts];
  const std::filesystem::path dir = BenchDir();
  const std::string name = "CHECK" + std::to_string(contacts) + ".DT2";
  std::filesystem::remove(dir / name);
  RecordManager rm(dir);
  std::string layout = LogFileSpec();
  int16_t st = -1, length = int16_t(layout.size());
  std::string key = name;
  PositionInfo work;
  rm.BtrieveCall(op::kCreate, st, work, {reinterpret_cast<uint8_t*>(layout.data()), layout.size()},
                 length, key, 0);
  Require(st == 0, "create");
  FileLayout fs;
  Require(
      ParseFileLayout({reinterpret_cast<const uint8_t*>(layout.data()), layout.size()}, fs) == 0,
      "layout");

  sqlite3* db = nullptr;
  Require(sqlite3_open((dir / name).c_str(), &db) == SQLITE_OK, "open");
  sqlite3_stmt* ins = nullptr;
  Require(sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO records(data, k0, k1) VALUES(?1, ?2, ?3)",
                             -1, &ins, nullptr) == SQLITE_OK,
          "prepare");
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < contacts; ++i) {
    QsoRecord q = Contact(i);
    std::span<const uint8_t> rec(reinterpret_cast<const uint8_t*>(&q), sizeof q);
    std::string k0 = IndexKeyOfRecord(fs.keys[0], rec), k1 = IndexKeyOfRecord(fs.keys[1], rec);
    sqlite3_bind_blob(ins, 1, &q, sizeof q, SQLITE_STATIC);
    sqlite3_bind_blob(ins, 2, k0.data(), int(k0.size()), SQLITE_STATIC);
    sqlite3_bind_blob(ins, 3, k1.data(), int(k1.size()), SQLITE_STATIC);
    Require(sqlite3_step(ins) == SQLITE_DONE, "fill");
    sqlite3_reset(ins);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(ins);
  sqlite3_close(db);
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
