// Record locks, and writers sharing a file: between record managers of one
// process and between real processes.
#include <gtest/gtest.h>

#include "storage/child_process.h"
#include "storage/storage_support.h"

namespace kelvor::test {
namespace {

constexpr int16_t kLockedGetEqual = op::kGetEqual + op::kMultiNoWaitLock;   // 405
constexpr int16_t kWaitGetEqual = op::kGetEqual + op::kSingleWaitLock;      // 105
constexpr int16_t kNoWaitGetEqual = op::kGetEqual + op::kSingleNoWaitLock;  // 205

// A score file with the records FM05 and EM95, closed again.
class LockTest : public StoreTest {
 protected:
  void SetUp() override {
    auto manager = space.Manager();
    RecordManager& rm = *manager;
    ASSERT_EQ(CreateFile(rm, "TEST.DT3", ScoreFileSpec()), 0);
    KeyedFile<ScoreRecord> f;
    ASSERT_EQ(OpenFile(rm, f, "TEST.DT3"), 0);
    for (const char* grid : {"FM05", "EM95"}) {
      f.record = ScoreRecord{};
      SetText(f.record.key, grid);
      ASSERT_EQ(Call(rm, op::kInsert, f), 0);
    }
  }

  // Opens the file in a record manager that waits `wait` for a lock.
  KeyedFile<ScoreRecord> Open(RecordManager& rm, int waitMs = 100) {
    rm.SetLockWait(std::chrono::milliseconds(waitMs));
    KeyedFile<ScoreRecord> f;
    EXPECT_EQ(OpenFile(rm, f, "TEST.DT3"), 0);
    return f;
  }

  int16_t Read(RecordManager& rm, KeyedFile<ScoreRecord>& f, int16_t operation, std::string key) {
    return Call(rm, operation, f, key);
  }
};

// Writers sharing one file.
class SharedFile : public StoreTest {};

TEST_P(LockTest, OneRecordManagerNeverWaitsForItself) {
  auto m = space.Manager(), o = space.Manager();
  RecordManager &mine = *m, &other = *o;
  KeyedFile<ScoreRecord> a = Open(mine), b = Open(mine), c = Open(other);
  ASSERT_EQ(Read(mine, a, kWaitGetEqual, "FM05"), 0);
  EXPECT_EQ(Read(mine, b, kLockedGetEqual, "FM05"), 0);
  b.record.counters[0].qsos = 1;
  EXPECT_EQ(Call(mine, op::kUpdate, b), 0);
  // Another record manager, even in this process, is another workstation.
  EXPECT_EQ(Read(other, c, kLockedGetEqual, "FM05"), status::kRecordLocked);
  EXPECT_EQ(Read(other, c, op::kGetEqual, "FM05"), 0);  // plain reads are free
  EXPECT_EQ(int(c.record.counters[0].qsos), 1);
  EXPECT_EQ(Call(other, op::kUpdate, c), status::kRecordLocked);
  EXPECT_EQ(Call(other, op::kDelete, c), status::kRecordLocked);
  EXPECT_EQ(Read(other, c, kLockedGetEqual, "EM95"), 0);  // other records are free
}

TEST_P(LockTest, EachKindOfLockIsReleasedByItsOwnMeans) {
  auto m = space.Manager(), o = space.Manager();
  RecordManager &mine = *m, &other = *o;
  KeyedFile<ScoreRecord> a = Open(mine), c = Open(other);
  auto freeForOthers = [&](const char* grid) {
    int16_t st = Read(other, c, kNoWaitGetEqual, grid);
    if (st == 0) Call(other, op::kUnlock, c, 0);
    return st == 0;
  };

  // Single-record lock: replaced by the next locked read, dropped by an
  // update or an unlock with key number 0; multiple-record locks stay.
  ASSERT_EQ(Read(mine, a, kWaitGetEqual, "FM05"), 0);
  ASSERT_EQ(Read(mine, a, kWaitGetEqual, "EM95"), 0);
  EXPECT_TRUE(freeForOthers("FM05"));
  EXPECT_FALSE(freeForOthers("EM95"));
  ASSERT_EQ(Call(mine, op::kUpdate, a), 0);
  EXPECT_TRUE(freeForOthers("EM95"));
  ASSERT_EQ(Read(mine, a, kWaitGetEqual, "EM95"), 0);
  ASSERT_EQ(Call(mine, op::kUnlock, a, -2), 0);
  EXPECT_FALSE(freeForOthers("EM95"));
  ASSERT_EQ(Call(mine, op::kUnlock, a, 0), 0);
  EXPECT_TRUE(freeForOthers("EM95"));

  // Multiple-record locks: they add up and an update keeps them; unlock
  // -2 releases them all.
  ASSERT_EQ(Read(mine, a, kLockedGetEqual, "FM05"), 0);
  ASSERT_EQ(Read(mine, a, kLockedGetEqual, "EM95"), 0);
  ASSERT_EQ(Call(mine, op::kUpdate, a), 0);
  ASSERT_EQ(Call(mine, op::kUnlock, a, 0), 0);
  EXPECT_FALSE(freeForOthers("FM05"));
  EXPECT_FALSE(freeForOthers("EM95"));
  ASSERT_EQ(Call(mine, op::kUnlock, a, -2), 0);
  EXPECT_TRUE(freeForOthers("FM05"));
  EXPECT_TRUE(freeForOthers("EM95"));

  // Close and reset release what the file or the manager held.
  ASSERT_EQ(Read(mine, a, kLockedGetEqual, "FM05"), 0);
  ASSERT_EQ(Call(mine, op::kClose, a), 0);
  EXPECT_TRUE(freeForOthers("FM05"));
  a = Open(mine);
  ASSERT_EQ(Read(mine, a, kWaitGetEqual, "FM05"), 0);
  ASSERT_EQ(Read(mine, a, kLockedGetEqual, "EM95"), 0);
  ASSERT_EQ(Call(mine, op::kReset, a), 0);
  EXPECT_TRUE(freeForOthers("FM05"));
  EXPECT_TRUE(freeForOthers("EM95"));
}

TEST_P(LockTest, AnotherProcessGetsRecordInUse) {
  ChildProcess child([&](ChildProcess& self) {
    auto manager = space.Manager();
    RecordManager& rm = *manager;
    KeyedFile<ScoreRecord> f = Open(rm);
    self.Send(Read(rm, f, kLockedGetEqual, "FM05"));
    self.Listen();
    self.Send(Call(rm, op::kUnlock, f, -2));
    self.Hold();
  });
  ASSERT_EQ(child.Receive(), 0);

  auto manager = space.Manager();
  RecordManager& rm = *manager;
  KeyedFile<ScoreRecord> f = Open(rm);
  EXPECT_EQ(Read(rm, f, kLockedGetEqual, "FM05"), status::kRecordLocked);
  EXPECT_EQ(Read(rm, f, kWaitGetEqual, "FM05"), status::kRecordLocked);  // after its wait
  ASSERT_EQ(Read(rm, f, op::kGetEqual, "FM05"), 0);
  EXPECT_EQ(Call(rm, op::kUpdate, f), status::kRecordLocked);
  EXPECT_EQ(Read(rm, f, kLockedGetEqual, "EM95"), 0);
  child.Tell(1);
  ASSERT_EQ(child.Receive(), 0);
  // The holder lives on: its unlock let go (a server's unlock is on its
  // way when the call returns, so the read waits for it).
  EXPECT_EQ(Read(rm, f, kWaitGetEqual, "FM05"), 0);
}

TEST_P(LockTest, WaitLockWaitsUntilTheHolderLetsGo) {
  ChildProcess child([&](ChildProcess& self) {
    auto manager = space.Manager();
    RecordManager& rm = *manager;
    KeyedFile<ScoreRecord> f = Open(rm);
    self.Send(Read(rm, f, kWaitGetEqual, "FM05"));
    self.Listen();
    usleep(300 * 1000);
    f.record.counters[2].qsos = 42;
    self.Send(Call(rm, op::kUpdate, f));  // the update lets go of the lock
  });
  ASSERT_EQ(child.Receive(), 0);

  auto manager = space.Manager();
  RecordManager& rm = *manager;
  KeyedFile<ScoreRecord> f = Open(rm, 20000);
  ASSERT_EQ(Read(rm, f, kNoWaitGetEqual, "FM05"), status::kRecordLocked);
  child.Tell(1);
  ASSERT_EQ(Read(rm, f, kWaitGetEqual, "FM05"), 0);
  EXPECT_EQ(child.Receive(), 0);
  // The waiting reader gets the record as the holder left it.
  EXPECT_EQ(int(f.record.counters[2].qsos), 42);
}

TEST_P(LockTest, LocksGoWhenTheHolderIsKilled) {
  ChildProcess child([&](ChildProcess& self) {
    auto manager = space.Manager();
    RecordManager& rm = *manager;
    KeyedFile<ScoreRecord> f = Open(rm);
    self.Send(Read(rm, f, kLockedGetEqual, "FM05"));
    self.Send(Read(rm, f, kWaitGetEqual, "EM95"));
    self.Hold();
  });
  ASSERT_EQ(child.Receive(), 0);
  ASSERT_EQ(child.Receive(), 0);

  auto manager = space.Manager();
  RecordManager& rm = *manager;
  KeyedFile<ScoreRecord> f = Open(rm);
  ASSERT_EQ(Read(rm, f, kLockedGetEqual, "FM05"), status::kRecordLocked);
  ASSERT_EQ(Read(rm, f, kNoWaitGetEqual, "EM95"), status::kRecordLocked);
  child.Kill();
  // Files: the kernel drops the locks with the process. The server drops
  // them when it sees the session's end, a moment later.
  auto soon = [&](int16_t operation, const char* grid) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int16_t st = Read(rm, f, operation, grid);
    while (st == status::kRecordLocked && std::chrono::steady_clock::now() < end) {
      usleep(10 * 1000);
      st = Read(rm, f, operation, grid);
    }
    return st;
  };
  EXPECT_EQ(soon(kLockedGetEqual, "FM05"), 0);
  EXPECT_EQ(soon(kNoWaitGetEqual, "EM95"), 0);
}

TEST_P(SharedFile, TwoProcessesWritingWaitForEachOther) {
  ASSERT_EQ(CreateFile(*space.Manager(), "TEST.DT2", LogFileSpec()), 0);
  auto writer = [&](const std::string& station) {
    return [this, station](ChildProcess& self) {
      auto manager = space.Manager();
      RecordManager& rm = *manager;
      KeyedFile<QsoRecord> f;
      int16_t failures = OpenFile(rm, f, "TEST.DT2") == 0 ? 0 : 1000;
      for (int i = 0; i < 60; ++i) {
        f.record = Qso(station, 'B', "FN31", "K" + std::to_string(i));
        if (Call(rm, op::kInsert, f) != 0) ++failures;
        if (i % 3 == 0 && Call(rm, op::kGetFirst, f, 1) != 0) ++failures;
      }
      self.Send(failures);
    };
  };
  ChildProcess a(writer("FM05")), b(writer("EM95"));
  EXPECT_EQ(a.Receive(), 0);
  EXPECT_EQ(b.Receive(), 0);

  auto manager = space.Manager();
  RecordManager& rm = *manager;
  KeyedFile<QsoRecord> f;
  ASSERT_EQ(OpenFile(rm, f, "TEST.DT2"), 0);
  int count = 0;
  int16_t st = Call(rm, op::kGetFirst, f, 1);
  for (; st == 0; st = Call(rm, op::kGetNext, f)) ++count;
  EXPECT_EQ(st, status::kEndOfFile);
  EXPECT_EQ(count, 120);
}

TEST_P(SharedFile, RecordWrittenThenKilledIsThereAfterReopening) {
  ASSERT_EQ(CreateFile(*space.Manager(), "TEST.DT2", LogFileSpec()), 0);
  // The child reports its first insert and then goes on writing, so that
  // the kill usually lands in the middle of a transaction.
  ChildProcess child([&](ChildProcess& self) {
    auto manager = space.Manager();
    RecordManager& rm = *manager;
    KeyedFile<QsoRecord> f;
    OpenFile(rm, f, "TEST.DT2");
    f.record = Qso("FM05", 'B', "FN31", "W1AW");
    self.Send(Call(rm, op::kInsert, f));
    for (int i = 0;; ++i) {
      f.record = Qso("FM05", 'C', "FN31", "K" + std::to_string(i));
      Call(rm, op::kInsert, f);
    }
  });
  ASSERT_EQ(child.Receive(), 0);
  usleep(50 * 1000);
  child.Kill();

  auto manager = space.Manager();
  RecordManager& rm = *manager;
  KeyedFile<QsoRecord> f;
  ASSERT_EQ(OpenFile(rm, f, "TEST.DT2"), 0);
  std::string key = Key0(Qso("FM05", 'B', "FN31", "W1AW"));
  ASSERT_EQ(Call(rm, op::kGetEqual, f, key), 0);
  EXPECT_EQ(GetTrimmed(f.record.call), "W1AW");
  // Both keys still see the same records: nothing half-written survives.
  int counts[2] = {0, 0};
  for (int16_t k : {0, 1}) {
    int16_t st = Call(rm, op::kGetFirst, f, k);
    for (; st == 0; st = Call(rm, op::kGetNext, f)) ++counts[k];
    EXPECT_EQ(st, status::kEndOfFile);
  }
  EXPECT_EQ(counts[0], counts[1]);
  EXPECT_GE(counts[0], 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, LockTest,
                         ::testing::Values(StoreKind::kSqlite, StoreKind::kPostgres), StoreName);
INSTANTIATE_TEST_SUITE_P(Stores, SharedFile,
                         ::testing::Values(StoreKind::kSqlite, StoreKind::kPostgres), StoreName);

}  // namespace
}  // namespace kelvor::test
