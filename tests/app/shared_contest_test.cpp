// Two workstations on one contest's files: one logs contacts as fast as it
// can while the other starts up again and again and checks the score and
// worked-grid files against the log.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/log_entry.h"
#include "app/logging_script.h"
#include "app/startup.h"
#include "base/platform/real/real_clock.h"
#include "base/storage/local_backend.h"
#include "contest/core/contest_files.h"
#include "storage/child_process.h"
#include "support/station_program.h"
#include "support/wrapped_store.h"

namespace kelvor::test {
namespace {

const std::string kRebuilt = "Score and grid files rebuilt from the log.";

// A workstation that logs through LogEntry itself, with the real clock,
// so that its retries on a record held by the other one take real time.
class LoggingStation {
 public:
  // uri: the contest's server; empty for the files in dir (or those of
  // `store`, a test's own backend).
  explicit LoggingStation(const std::filesystem::path& dir, const std::string& uri = "",
                          std::shared_ptr<StoreBackend> store = nullptr) {
    h_.options.dataDir = dir;
    h_.options.store = uri.empty() ? std::move(store) : ConnectTo(uri);
    Devices devices = h_.sim.devices();
    devices.clock = &clock_;
    p_ = OpenStation(devices, h_.options, "FM05");
  }

  EntryOutcome Log(const std::string& call, const std::string& grid) {
    return LogEntry(*p_, MakeQso("FM05", 'B', grid, call, 33570, 1405, 4, "NC"));
  }

  // Enter for the next message, once `check` has looked at it.
  void Answer(std::function<void(const TextScreen&)> check) {
    h_.Then([this, check] { check(p_->screen.cells); });
    h_.Enter();
  }

 private:
  Harness h_;
  RealClock clock_;
  std::unique_ptr<Program> p_;
};

// The i-th contact's call: a letter, a digit and two letters, all distinct.
std::string Call(int i) {
  return std::string("K") + char('0' + i % 10) + char('A' + i / 10 % 26) + char('A' + i / 260);
}

// Starts the program in `dir`; returns what row 25 said once the logging
// screen came up, and the band B figures (QSOs, points, grids).
void StartOnce(const std::filesystem::path& dir, const std::string& uri, std::string& row25,
               std::string& bandB) {
  LogHarness h;
  h.options.dataDir = dir;
  if (!uri.empty()) h.options.store = ConnectTo(uri);
  h.Setup();
  h.Then([&] {
    row25 = h.Text(25, 1, 80);
    bandB = h.Text(5, 14, 16);
  });
  h.Enter();  // past the rebuild message if there is one (else refused in the band field)
  h.Exit();
  h.Run();
}

// On either store: the files in one directory, or the contest on the
// server.
class SharedContestOn : public ::testing::TestWithParam<StoreKind> {};

TEST_P(SharedContestOn, StartingUpWhileAnotherStationLogsNeitherRebuildsNorMiscounts) {
  LogHarness first;
  if (GetParam() == StoreKind::kPostgres) first.OnServer();
  const std::string uri = first.storeUri;
  first.Setup();
  TypeContact(first, 'B', 0, "W1AW", "FN31");
  first.Exit();
  first.Run();
  first.program.reset();
  const std::filesystem::path dir = first.dir.path();
  const std::filesystem::path stop = dir / "stop";

  constexpr int kMost = 2000;
  ChildProcess logger([&](ChildProcess& self) {
    LoggingStation station(dir, uri);
    self.Send(0);
    int logged = 0, refused = 0;
    for (int i = 0; i < kMost && !std::filesystem::exists(stop); ++i) {
      if (station.Log(Call(i), "FN" + std::to_string(10 + i % 40)) == EntryOutcome::kLogged)
        ++logged;
      else
        ++refused;
      usleep(2000);  // an operator is never this quick, but the lock is free now and then
    }
    self.Send(int16_t(logged));
    self.Send(int16_t(refused));
  });
  ASSERT_EQ(logger.Receive(), 0);

  // Start-ups until the other station has logged a good number meanwhile.
  int rebuilds = 0;
  for (int run = 0; run < 400 && (run < 25 || first.ContactLines().size() < 100 * 48u); ++run) {
    std::string row25, bandB;
    StartOnce(dir, uri, row25, bandB);
    if (row25.find(kRebuilt) != std::string::npos) ++rebuilds;
  }
  std::ofstream(stop).close();
  const int logged = logger.Receive(), refused = logger.Receive();
  EXPECT_EQ(rebuilds, 0) << "while " << logged << " contacts were logged";
  EXPECT_EQ(refused, 0);
  ASSERT_GE(logged, 99);

  // Every contact once in the log text file, and counted once.
  const std::string lines = first.ContactLines();
  EXPECT_EQ(lines.size(), size_t(logged + 1) * 48u);
  std::string row25, bandB;
  StartOnce(dir, uri, row25, bandB);
  EXPECT_EQ(row25, std::string(80, ' '));
  const std::string qsos = std::to_string(logged + 1);
  EXPECT_EQ(bandB, std::string(4 - qsos.size(), ' ') + qsos + " " +
                       std::string(5 - qsos.size(), ' ') + qsos + "    40");
}

// Counts the calls on one file that came back locked, its opening too:
// each is one wait for the file's lock run out.
class LockWaits final : public ForwardingStore {
 public:
  LockWaits(std::unique_ptr<RecordStore> inner, std::shared_ptr<int> waits)
      : ForwardingStore(std::move(inner)), waits_(std::move(waits)) {}
  int16_t Find(int key, Seek how, std::string_view indexKey, StoredRecord& out) override {
    return Counted(ForwardingStore::Find(key, how, indexKey, out));
  }
  int16_t Read(int64_t id, int key, StoredRecord& out) override {
    return Counted(ForwardingStore::Read(id, key, out));
  }
  int16_t Insert(std::span<const uint8_t> record, const std::vector<std::string>& keys,
                 int64_t& id) override {
    return Counted(ForwardingStore::Insert(record, keys, id));
  }
  int16_t Update(int64_t id, std::span<const uint8_t> record,
                 const std::vector<std::string>& keys) override {
    return Counted(ForwardingStore::Update(id, record, keys));
  }
  int16_t Delete(int64_t id) override { return Counted(ForwardingStore::Delete(id)); }
  int16_t IndexKeys(int64_t id, std::vector<std::string>& keys) override {
    return Counted(ForwardingStore::IndexKeys(id, keys));
  }

 private:
  int16_t Counted(int16_t st) {
    if (st == status::kRecordLocked) ++*waits_;
    return st;
  }
  std::shared_ptr<int> waits_;
};

class LockWaitsOn final : public StoreBackend {
 public:
  LockWaitsOn(const std::filesystem::path& dir, std::string file, std::shared_ptr<int> waits)
      : inner_(dir), file_(std::move(file)), waits_(std::move(waits)) {}
  bool Ready() const override { return inner_.Ready(); }
  int16_t Create(const std::string& name, const FileLayout& layout,
                 std::span<const uint8_t> raw) override {
    return inner_.Create(name, layout, raw);
  }
  int16_t Open(const std::string& name, std::unique_ptr<RecordStore>& store,
               std::shared_ptr<RecordLocks>& locks) override {
    std::unique_ptr<RecordStore> opened;
    const int16_t st = inner_.Open(name, opened, locks);
    if (name != file_) {
      store = std::move(opened);
      return st;
    }
    if (st == status::kRecordLocked) ++*waits_;
    if (st == status::kOk) store = std::make_unique<LockWaits>(std::move(opened), waits_);
    return st;
  }

 private:
  LocalBackend inner_;
  std::string file_;
  std::shared_ptr<int> waits_;
};

// Another workstation stalled while it writes the score file keeps that
// file's own lock. A contact logged meanwhile is told about it after one
// wait for the lock (not one for each of the logging's tries), and goes
// through once the writer is done.
TEST(SharedContest, StalledWriterHoldsALoggingStationUpOnlyOnce) {
  LogHarness first;
  first.Setup();
  first.Exit();
  first.Run();
  first.program.reset();
  auto waits = std::make_shared<int>(0);
  auto counted = std::make_shared<LockWaitsOn>(first.dir.path(), "TEST.DT3", waits);
  LoggingStation station(first.dir.path(), "", counted);

  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(first.File("TEST.DT3").c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  station.Answer([](const TextScreen& screen) {
    EXPECT_EQ(screen.RowText(24, 1, 28), "84) Record in use by others.");
  });
  EXPECT_EQ(station.Log("K1ABC", "FN31"), EntryOutcome::kKept);
  EXPECT_EQ(*waits, 1);
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);

  EXPECT_EQ(station.Log("K1ABC", "FN31"), EntryOutcome::kLogged);
  EXPECT_EQ(ReadFile(first.File("TEST.DT5")).size(), 48u);
}

INSTANTIATE_TEST_SUITE_P(Stores, SharedContestOn,
                         ::testing::Values(StoreKind::kSqlite, StoreKind::kPostgres), StoreName);

// With the contest on a server, what lies in the directory under the
// contest's file names is not the contest: neither a FIFO nor a directory
// there keeps it from starting, and its lines go to the server.
TEST(SharedContest, OnAServerTheFilesHereAreNotTheContests) {
  LogHarness h;
  h.OnServer();
  ASSERT_EQ(mkfifo(h.File("TEST.DT5").c_str(), 0644), 0);
  std::filesystem::create_directory(h.File("TEST.DT3"));
  h.Setup();
  TypeContact(h, 'B', 0, "W1AW", "FN31");
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines().size(), 48u);
  EXPECT_TRUE(std::filesystem::is_fifo(h.File("TEST.DT5")));
}

}  // namespace
}  // namespace kelvor::test
