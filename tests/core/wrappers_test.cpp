// The storage wrappers on a program built by the harness: what reaches the
// record manager, and what the operator sees.
#include "contest/core/wrappers.h"
#include "screens/ui/storage_message.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "contest/core/contest_file_specs.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/storage_error.h"
#include "storage/storage_support.h"

namespace kelvor::test {
namespace {

const std::string kContinue = "Press  " + kEnterSymbol + " ENTER  to continue. ";

TEST(StorageMessage, EachStatusHasItsLine) {
  const std::pair<int16_t, const char*> table[] = {
      {3, "03) Channel not open"},
      {4, "04) Record not on file."},
      {5, "05) Duplicate key. Record not added."},
      {9, "09) End of file."},
      {18, "18) Disk full. Record not added."},
      {20, "20) Btrieve record manager not loaded."},
      {25, "25) Create error. Invalid file name."},
      {84, "84) Record in use by others."},
      {2, "Unknown Btrieve error. STATUS= 2"},
      {0, "Unknown Btrieve error. STATUS= 0"},
      {59, "Unknown Btrieve error. STATUS= 59"},
      {-1, "Unknown Btrieve error. STATUS=-1"},
      {-32768, "Unknown Btrieve error. STATUS=-32768"},
  };
  for (auto& [st, text] : table) EXPECT_EQ(StorageMessage(st), text) << st;
}

class WrapperTest : public ::testing::Test {
 protected:
  Harness h;
  Program& p = h.Make();
  int16_t st = -1;
  // Blocks of the test's own: the program's log and score blocks only read.
  KeyedFile<QsoRecord> log;
  KeyedFile<ScoreRecord> score;
};

TEST_F(WrapperTest, ShowStorageErrorBeepsWaitsForEnterThenBlanks) {
  h.Then([&] {
    EXPECT_EQ(TrimRight(h.Row(24)), "Unknown Btrieve error. STATUS= 2");
    EXPECT_EQ(h.Text(25, 1, int(kContinue.size())), kContinue);
    EXPECT_EQ(h.Beeps(), 1);
  });
  h.Type("x");  // only Enter ends the wait
  h.Enter();
  ShowStorageError(p, 2);
  EXPECT_TRUE(h.sim.keyboard.Done());
  EXPECT_EQ(TrimRight(h.Row(24)), "");
  EXPECT_EQ(TrimRight(h.Row(25)), "");
}

TEST_F(WrapperTest, OpenFileCreatesMissingFileSilentlyAndOpensExistingOne) {
  p.logbook.contestName = "TEST";
  st = OpenFile(p, log, "TEST", "DT2", LogFileSpec(), sizeof(QsoRecord), 0x000A);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(h.Beeps(), 0);
  EXPECT_TRUE(std::filesystem::exists(h.File("TEST.DT2")));
  log.record = Qso("FM05", 'B', "FN31", "W1AW");
  int16_t length = sizeof(QsoRecord);
  std::string key;
  st = KeyOp(p.files.records, log, op::kInsert, length, key, 0);
  ASSERT_EQ(st, 0);
  st = CloseFile(p.files.records, log);
  ASSERT_EQ(st, 0);

  st = OpenFile(p, log, "TEST", "DT2", LogFileSpec(), sizeof(QsoRecord), 0x000A);
  ASSERT_EQ(st, 0);
  st = RecordOp(p, log, op::kGetFirst, length, key, 0, 0);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(GetTrimmed(log.record.call), "W1AW");
  EXPECT_EQ(h.Beeps(), 0);
}

TEST_F(WrapperTest, OpenFileReportsAndReturnsItsFailures) {
  struct Case {
    const char* what;
    std::string name;
    bool loaded;
    int16_t flags;
    int16_t status;
    const char* message;
  };
  const Case cases[] = {
      {"absent", "TEST", false, 0x000A, 20, "20) Btrieve record manager not loaded."},
      {"no such directory", "nodir/TEST", true, 0x000A, 25, "25) Create error. Invalid file name."},
      {"no create asked", "TEST", true, 0x0008, 12, "Unknown Btrieve error. STATUS= 12"},
      {"not reported", "nodir/TEST", true, 0x0002, 25, nullptr},
  };
  for (const Case& c : cases) {
    Harness h;
    Program& p = h.Make();
    p.files.records.SetLoaded(c.loaded);
    if (c.message) {
      h.Then([&] { EXPECT_EQ(TrimRight(h.Row(24)), c.message) << c.what; });
      h.Enter();
    }
    KeyedFile<ScoreRecord> score;
    const int16_t st =
        OpenFile(p, score, c.name, "DT3", ScoreFileSpec(), sizeof(ScoreRecord), c.flags);
    EXPECT_EQ(st, c.status) << c.what;
    EXPECT_EQ(h.Beeps(), c.message ? 1 : 0) << c.what;
    EXPECT_TRUE(h.sim.keyboard.Done()) << c.what;
    EXPECT_EQ(score.position.handle, -1) << c.what;
    EXPECT_FALSE(std::filesystem::exists(h.File("TEST.DT3"))) << c.what;
  }
}

TEST_F(WrapperTest, RecordOpLockFlagAddsTheWaitLock) {
  st = OpenFile(p, score, "TEST", "DT3", ScoreFileSpec(), sizeof(ScoreRecord), 0x000A);
  ASSERT_EQ(st, 0);
  SetText(score.record.key, "FM05");
  int16_t length = sizeof(ScoreRecord);
  std::string key;
  st = KeyOp(p.files.records, score, op::kInsert, length, key, 0);
  ASSERT_EQ(st, 0);

  RecordManager other(h.dir.path());
  KeyedFile<ScoreRecord> theirs;
  ASSERT_EQ(OpenFile(other, theirs, "TEST.DT3"), 0);
  auto lockedForOthers = [&] {
    std::string k = "FM05";
    int16_t s = Call(other, op::kGetEqual + op::kSingleNoWaitLock, theirs, k);
    if (s == 0) Call(other, op::kUnlock, theirs, 0);
    return s == status::kRecordLocked;
  };

  key = "FM05";
  st = RecordOp(p, score, op::kGetEqual, length, key, 0, 0);
  ASSERT_EQ(st, 0);
  EXPECT_FALSE(lockedForOthers());
  st = RecordOp(p, score, op::kGetEqual, length, key, 0, 0x0002);  // 105: kWaitLock
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(lockedForOthers());
  st = UnlockRecords(p.files.records, score, length, 0);
  EXPECT_FALSE(lockedForOthers());

  st = RecordOp(p, score, op::kGetEqualMultiNoWaitLock, length, key, 0, 0);
  ASSERT_EQ(st, 0);
  st = UnlockRecords(p.files.records, score, length, 0);
  EXPECT_TRUE(lockedForOthers());
  st = UnlockRecords(p.files.records, score, length, 0x0001);
  EXPECT_FALSE(lockedForOthers());
  EXPECT_EQ(h.Beeps(), 0);
}

TEST_F(WrapperTest, StatusesReturnSilentlyUnlessAskedToReport) {
  st = OpenFile(p, log, "TEST", "DT2", LogFileSpec(), sizeof(QsoRecord), 0x000A);
  ASSERT_EQ(st, 0);
  int16_t length = sizeof(QsoRecord);
  std::string key = Key0(Qso("FM05", 'B', "FN31", "W1AW"));
  st = RecordOp(p, log, op::kGetEqual, length, key, 0, 0);
  EXPECT_EQ(st, status::kKeyNotFound);
  log.record = Qso("FM05", 'B', "FN31", "W1AW");
  st = KeyOp(p.files.records, log, op::kInsert, length, key, 0);
  ASSERT_EQ(st, 0);
  st = KeyOp(p.files.records, log, op::kInsert, length, key, 0);
  EXPECT_EQ(st, status::kDuplicateKey);
  EXPECT_EQ(h.Beeps(), 0);

  h.Then([&] { EXPECT_EQ(TrimRight(h.Row(24)), "04) Record not on file."); });
  h.Enter();
  key = Key0(Qso("FM05", 'B', "FN31", "K1ABC"));
  st = RecordOp(p, log, op::kGetEqual, length, key, 0, 0x0008);
  EXPECT_EQ(st, status::kKeyNotFound);
  EXPECT_EQ(h.Beeps(), 1);

  // Delete the current record; then the file is empty.
  key = Key0(Qso("FM05", 'B', "FN31", "W1AW"));
  st = RecordOp(p, log, op::kGetEqual, length, key, 0, 0);
  ASSERT_EQ(st, 0);
  st = DeleteRecord(p.files.records, log, length, 0);
  ASSERT_EQ(st, 0);
  st = RecordOp(p, log, op::kGetFirst, length, key, 0, 0);
  EXPECT_EQ(st, status::kEndOfFile);

  // After the close nothing reaches the file; unlock and close never report.
  st = CloseFile(p.files.records, log);
  EXPECT_EQ(st, 0);
  st = CloseFile(p.files.records, log);
  EXPECT_EQ(st, status::kFileNotOpen);
  st = UnlockRecords(p.files.records, log, length, 0);
  EXPECT_EQ(st, status::kFileNotOpen);
  st = RecordOp(p, log, op::kGetFirst, length, key, 0, 0);
  EXPECT_EQ(st, status::kFileNotOpen);
  EXPECT_EQ(h.Beeps(), 1);
}

// No write wrapper takes the screens' blocks: none becomes a FileRef.
static_assert(!std::is_constructible_v<FileRef, ReadOnlyFile<QsoRecord>&>);
static_assert(!std::is_constructible_v<FileRef, ReadOnlyFile<ScoreRecord>&>);
static_assert(!std::is_constructible_v<FileRef, ReadOnlyFile<WorkedGridRecord>&>);

// The screens' block on the score file reads, and refuses whatever else
// before the record manager sees it: no write, no lock.
TEST_F(WrapperTest, ReadOnlyFileReadsAndRefusesEveryOtherOperation) {
  ReadOnlyFile<ScoreRecord>& view = p.files.scoreFile;
  ASSERT_EQ(view.Open(p, "TEST", "DT3", ScoreFileSpec(), storeflag::kCreateIfMissing), 0);
  RecordManager other(h.dir.path());
  KeyedFile<ScoreRecord> theirs;
  ASSERT_EQ(OpenFile(other, theirs, "TEST.DT3"), 0);
  SetText(theirs.record.key, "FM05");
  theirs.record.counters[0] = {4, 2};
  ASSERT_EQ(Call(other, op::kInsert, theirs), 0);
  auto stored = [&] {
    std::string k = "FM05";
    const int16_t s = Call(other, op::kGetEqual + op::kSingleNoWaitLock, theirs, k);
    if (s == 0) Call(other, op::kUnlock, theirs, 0);
    return s == 0 ? theirs.record.counters[0].qsos : int16_t(-s);
  };

  std::string key = "FM05";
  ASSERT_EQ(view.Get(p, op::kGetEqual, key, 0), 0);
  EXPECT_EQ(view.Record().counters[0].qsos, 4);
  const PositionInfo at = view.Position();
  const struct {
    const char* what;
    int16_t operation;
  } refused[] = {
      {"insert", op::kInsert},
      {"update", op::kUpdate},
      {"delete", op::kDelete},
      {"replace", op::kReplace},
      {"close", op::kClose},
      {"unlock", op::kUnlock},
      {"read with a lock", op::kGetEqualMultiNoWaitLock},
      {"read with a wait lock", op::kGetEqual + op::kSingleWaitLock},
  };
  for (const auto& c : refused) {
    key = "FM05";
    EXPECT_EQ(view.Get(p, c.operation, key, 0), status::kInvalidOperation) << c.what;
    EXPECT_EQ(stored(), 4) << c.what << ": the record is as it was and held by nobody";
    EXPECT_EQ(view.Position().recordId, at.recordId) << c.what;
  }
  // The wait-lock flag of RecordOp is no lock here either.
  key = "FM05";
  ASSERT_EQ(view.Get(p, op::kGetEqual, key, 0, storeflag::kWaitLock), 0);
  EXPECT_EQ(stored(), 4);
  EXPECT_EQ(view.Close(p), 0);
  EXPECT_EQ(view.Get(p, op::kGetFirst, key, 0), status::kFileNotOpen);
  EXPECT_EQ(h.Beeps(), 0);
}

}  // namespace
}  // namespace kelvor::test
