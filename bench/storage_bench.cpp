// The record manager against plain SQLite doing the same work on a log of
// 100,000 contacts: durable insert, get equal on key 0, get greater or
// equal on key 1, and a scan by get next. Plain SQLite keeps the contact
// in columns under the same two unique indexes, with the same durability
// settings; it scans with one open statement (ScanNext) and, as the record
// manager must between calls, with one statement per record
// (ScanReseek). BM_Fsync is the price of one write and sync of a page in
// the same directory.
//
// Run from a directory on a real disk (not tmpfs), e.g.
//   storage_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// The files go to ./benchdata (or $KELVOR_BENCH_DIR).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/storage/file_layout.h"
#include "base/storage/key_codec.h"
#include "base/storage/record_manager.h"
#include "bench_files.h"
#include "bench_log_file.h"
#include "contest/core/contest_file_specs.h"
#include "contest/core/records.h"

namespace kelvor {
namespace {

constexpr int kContacts = 100000;

std::string Key0(const QsoRecord& q) {
  return GetText(q.stationGrid) + q.band + GetText(q.grid) + GetText(q.call);
}
std::string Key1Prefix(const QsoRecord& q) {
  // Station grid and the first three characters of the call, then blanks.
  return GetText(q.stationGrid) + GetText(q.call).substr(0, 3) + std::string(12, ' ');
}

sqlite3* OpenDb(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  Require(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "open");
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr,
               nullptr);
  return db;
}

void Exec(sqlite3* db, const char* sql) {
  Require(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  Require(sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK, sql);
  return s;
}

// ---- plain SQLite ----

struct Plain {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* equal = nullptr;
  sqlite3_stmt* greaterOrEqual = nullptr;
  sqlite3_stmt* scan = nullptr;
  sqlite3_stmt* first = nullptr;
  sqlite3_stmt* next = nullptr;
};

void BindText(sqlite3_stmt* s, int i, const char* p, int n) {
  sqlite3_bind_blob(s, i, p, n, SQLITE_STATIC);
}

void BindContact(sqlite3_stmt* s, const QsoRecord& q) {
  BindText(s, 1, q.stationGrid, 4);
  BindText(s, 2, &q.band, 1);
  BindText(s, 3, q.grid, 4);
  BindText(s, 4, q.call, 10);
  sqlite3_bind_int(s, 5, q.date);
  sqlite3_bind_int(s, 6, q.time);
  sqlite3_bind_int(s, 7, q.mode);
  BindText(s, 8, q.stationState, 2);
}

void ReadContact(sqlite3_stmt* s, QsoRecord& q) {
  std::memcpy(q.stationGrid, sqlite3_column_blob(s, 0), 4);
  std::memcpy(&q.band, sqlite3_column_blob(s, 1), 1);
  std::memcpy(q.grid, sqlite3_column_blob(s, 2), 4);
  std::memcpy(q.call, sqlite3_column_blob(s, 3), 10);
  q.date = sqlite3_column_int(s, 4);
  q.time = int16_t(sqlite3_column_int(s, 5));
  q.mode = uint8_t(sqlite3_column_int(s, 6));
  std::memcpy(q.stationState, sqlite3_column_blob(s, 7), 2);
}

Plain& PlainDb() {
  static Plain p = [] {
    Plain p;
    auto path = BenchDir() / "plain.db";
    std::filesystem::remove(path);
    p.db = OpenDb(path);
    Exec(p.db,
         "CREATE TABLE qso(station BLOB, band BLOB, grid BLOB, call BLOB, date INTEGER,"
         " time INTEGER, mode INTEGER, state BLOB);"
         "CREATE UNIQUE INDEX qso_key0 ON qso(station, band, grid, call);"
         "CREATE UNIQUE INDEX qso_key1 ON qso(station, call, band, grid);");
    p.insert = Prepare(p.db, "INSERT INTO qso VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    Exec(p.db, "BEGIN");
    for (int i = 0; i < kContacts; ++i) {
      QsoRecord q = Contact(i);
      BindContact(p.insert, q);
      Require(sqlite3_step(p.insert) == SQLITE_DONE, "plain fill");
      sqlite3_reset(p.insert);
    }
    Exec(p.db, "COMMIT");
    const char* cols = "SELECT station, band, grid, call, date, time, mode, state FROM qso ";
    p.equal = Prepare(
        p.db, (std::string(cols) + "WHERE station = ?1 AND band = ?2 AND grid = ?3 AND call = ?4")
                  .c_str());
    p.greaterOrEqual =
        Prepare(p.db, (std::string(cols) + "WHERE (station, call, band, grid) >= (?1, ?2, ?3, ?4)"
                                           " ORDER BY station, call, band, grid LIMIT 1")
                          .c_str());
    p.scan = Prepare(p.db, (std::string(cols) + "ORDER BY station, band, grid, call").c_str());
    p.first =
        Prepare(p.db, (std::string(cols) + "ORDER BY station, band, grid, call LIMIT 1").c_str());
    p.next =
        Prepare(p.db, (std::string(cols) + "WHERE (station, band, grid, call) > (?1, ?2, ?3, ?4)"
                                           " ORDER BY station, band, grid, call LIMIT 1")
                          .c_str());
    return p;
  }();
  return p;
}

// ---- the record manager ----

struct Ours {
  std::unique_ptr<RecordManager> rm;
  KeyedFile<QsoRecord> log;
};

// Filled outside the record manager (see MakeFilledLog); everything
// measured goes through BtrieveCall.
Ours& OurDb() {
  static Ours o = [] {
    Ours o;
    auto dir = BenchDir();
    o.rm = std::make_unique<RecordManager>(dir);
    MakeFilledLog(*o.rm, dir, "OURS.DT2", kContacts);

    int16_t st = -1, length = sizeof(QsoRecord);
    std::string name = "OURS.DT2";
    o.rm->BtrieveCall(op::kOpen, st, o.log.position, o.log.Buffer(), length, name, 0);
    Require(st == 0, "open ours");
    return o;
  }();
  return o;
}

int16_t Call(Ours& o, int16_t operation, std::string& key, int16_t keyNumber) {
  int16_t st = -1, length = sizeof(QsoRecord);
  o.rm->BtrieveCall(operation, st, o.log.position, o.log.Buffer(), length, key, keyNumber);
  return st;
}

std::vector<int> Picks() {
  std::mt19937 gen(12345);
  std::uniform_int_distribution<int> d(0, kContacts - 1);
  std::vector<int> v(4096);
  for (int& x : v) x = d(gen);
  return v;
}

// New contacts for the inserts: station grid "ZZ99" keeps them apart.
QsoRecord NewContact(long n) {
  QsoRecord q = Contact(int(n % kContacts));
  SetText(q.stationGrid, "ZZ" + std::to_string(10 + n / kContacts % 90));
  SetText(q.call, "N" + std::to_string(n));
  return q;
}

void BM_Insert_Ours(benchmark::State& state) {
  Ours& o = OurDb();
  static long n = 0;
  std::string key;
  for (auto _ : state) {
    o.log.record = NewContact(n++);
    if (Call(o, op::kInsert, key, 0) != 0) state.SkipWithError("insert");
  }
}

void BM_Insert_Plain(benchmark::State& state) {
  Plain& p = PlainDb();
  static long n = 0;
  for (auto _ : state) {
    QsoRecord q = NewContact(n++);
    BindContact(p.insert, q);
    if (sqlite3_step(p.insert) != SQLITE_DONE) state.SkipWithError("insert");
    sqlite3_reset(p.insert);
  }
}

void BM_GetEqual_Ours(benchmark::State& state) {
  Ours& o = OurDb();
  std::vector<int> picks = Picks();
  size_t i = 0;
  for (auto _ : state) {
    std::string key = Key0(Contact(picks[i++ % picks.size()]));
    if (Call(o, op::kGetEqual, key, 0) != 0) state.SkipWithError("get equal");
    benchmark::DoNotOptimize(o.log.record);
  }
}

void BM_GetEqual_Plain(benchmark::State& state) {
  Plain& p = PlainDb();
  std::vector<int> picks = Picks();
  size_t i = 0;
  QsoRecord out{};
  for (auto _ : state) {
    QsoRecord q = Contact(picks[i++ % picks.size()]);
    BindText(p.equal, 1, q.stationGrid, 4);
    BindText(p.equal, 2, &q.band, 1);
    BindText(p.equal, 3, q.grid, 4);
    BindText(p.equal, 4, q.call, 10);
    if (sqlite3_step(p.equal) != SQLITE_ROW) state.SkipWithError("get equal");
    ReadContact(p.equal, out);
    sqlite3_reset(p.equal);
    benchmark::DoNotOptimize(out);
  }
}

void BM_GetGreaterOrEqualKey1_Ours(benchmark::State& state) {
  Ours& o = OurDb();
  std::vector<int> picks = Picks();
  size_t i = 0;
  for (auto _ : state) {
    std::string key = Key1Prefix(Contact(picks[i++ % picks.size()]));
    if (Call(o, op::kGetGreaterOrEqual, key, 1) != 0) state.SkipWithError("get ge");
    benchmark::DoNotOptimize(o.log.record);
  }
}

void BM_GetGreaterOrEqualKey1_Plain(benchmark::State& state) {
  Plain& p = PlainDb();
  std::vector<int> picks = Picks();
  size_t i = 0;
  QsoRecord out{};
  for (auto _ : state) {
    std::string key = Key1Prefix(Contact(picks[i++ % picks.size()]));
    BindText(p.greaterOrEqual, 1, key.data(), 4);
    BindText(p.greaterOrEqual, 2, key.data() + 4, 10);
    BindText(p.greaterOrEqual, 3, key.data() + 14, 1);
    BindText(p.greaterOrEqual, 4, key.data() + 15, 4);
    if (sqlite3_step(p.greaterOrEqual) != SQLITE_ROW) state.SkipWithError("get ge");
    ReadContact(p.greaterOrEqual, out);
    sqlite3_reset(p.greaterOrEqual);
    benchmark::DoNotOptimize(out);
  }
}

// One iteration reads the whole log in key order; items are records.
void BM_ScanNext_Ours(benchmark::State& state) {
  Ours& o = OurDb();
  for (auto _ : state) {
    std::string key;
    long n = 0;
    for (int16_t st = Call(o, op::kGetFirst, key, 0); st == 0; st = Call(o, op::kGetNext, key, 0))
      ++n;
    if (n < kContacts) state.SkipWithError("scan");
    state.SetItemsProcessed(state.items_processed() + n);
  }
}

void BM_ScanNext_Plain(benchmark::State& state) {
  Plain& p = PlainDb();
  QsoRecord out{};
  for (auto _ : state) {
    long n = 0;
    while (sqlite3_step(p.scan) == SQLITE_ROW) {
      ReadContact(p.scan, out);
      benchmark::DoNotOptimize(out);
      ++n;
    }
    sqlite3_reset(p.scan);
    if (n < kContacts) state.SkipWithError("scan");
    state.SetItemsProcessed(state.items_processed() + n);
  }
}

// The same scan as the record manager makes it: one statement, and so one
// read transaction, per record, going on from the key of the last one.
void BM_ScanReseek_Plain(benchmark::State& state) {
  Plain& p = PlainDb();
  QsoRecord out{};
  for (auto _ : state) {
    long n = 0;
    sqlite3_stmt* s = p.first;
    while (sqlite3_step(s) == SQLITE_ROW) {
      ReadContact(s, out);
      sqlite3_reset(s);
      benchmark::DoNotOptimize(out);
      ++n;
      s = p.next;
      BindText(s, 1, out.stationGrid, 4);
      BindText(s, 2, &out.band, 1);
      BindText(s, 3, out.grid, 4);
      BindText(s, 4, out.call, 10);
    }
    sqlite3_reset(s);
    if (n < kContacts) state.SkipWithError("scan");
    state.SetItemsProcessed(state.items_processed() + n);
  }
}

void BM_Fsync(benchmark::State& state) {
  auto path = BenchDir() / "fsync.dat";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  Require(fd >= 0, "fsync file");
  char page[4096];
  std::memset(page, 'x', sizeof page);
  for (auto _ : state) {
    if (pwrite(fd, page, sizeof page, 0) != ssize_t(sizeof page) || fsync(fd) != 0)
      state.SkipWithError("fsync");
  }
  ::close(fd);
  std::filesystem::remove(path);
}

// Durable writes cost milliseconds: a fixed count keeps the runs short.
BENCHMARK(BM_Insert_Ours)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Insert_Plain)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fsync)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetEqual_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetEqual_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetGreaterOrEqualKey1_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetGreaterOrEqualKey1_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanNext_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanNext_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanReseek_Plain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

// Both files are built and on disk before anything is measured, so that
// neither side pays for the other's write-back.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kelvor::OurDb();
  kelvor::PlainDb();
  sync();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
