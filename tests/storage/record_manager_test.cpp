// The record manager in one process: key order, duplicates, positions,
// statuses.
#include "base/storage/record_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/storage/file_layout.h"
#include "storage/storage_support.h"

namespace kelvor::test {
namespace {

using Calls = std::vector<std::string>;

TEST_P(LogFileTest, KeyZeroOrdersTextByteByByteWithNineBeforeA) {
  Insert(Qso("FM05", 'B', "FN31", "W1AW"));
  Insert(Qso("FM05", 'A', "FN31", "W1AW"));
  Insert(Qso("FM05", '9', "FN31", "W1AW"));
  Insert(Qso("FM05", 'B', "EM95", "K4XYZ"));
  Insert(Qso("EM95", 'L', "FN31", "N2AA"));
  // Station grid first, then band ("9" sorts before "A"), grid, call.
  EXPECT_EQ(Scan(0), (Calls{"N2AA/L", "W1AW/9", "W1AW/A", "K4XYZ/B", "W1AW/B"}));
  Calls back = Scan(0, true);
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(back, Scan(0));
}

TEST_P(LogFileTest, KeyOneOrdersByStationGridCallBandGrid) {
  Insert(Qso("FM05", 'B', "FN31", "W1AW"));
  Insert(Qso("FM05", 'A', "FN42", "W1AW"));
  Insert(Qso("FM05", 'B', "EM95", "K4XYZ"));
  Insert(Qso("FM05", '9', "FN31", "W1AW"));
  Insert(Qso("EM95", 'A', "FN31", "ZZ9Z"));
  // Blank-filled calls: "W1AW      " sorts after "K4XYZ     ".
  EXPECT_EQ(Scan(1), (Calls{"ZZ9Z/A", "K4XYZ/B", "W1AW/9", "W1AW/A", "W1AW/B"}));
}

TEST_P(LogFileTest, DuplicateKeyIsRefusedAndChangesNothing) {
  Insert(Qso("FM05", 'B', "FN31", "W1AW"));
  Insert(Qso("FM05", 'C', "FN31", "W1AW"));
  std::string key;
  ASSERT_EQ(Call(rm, op::kGetFirst, log, key), 0);
  PositionInfo before = log.position;

  log.record = Qso("FM05", 'B', "FN31", "W1AW", 40000, 2359);
  EXPECT_EQ(Call(rm, op::kInsert, log), status::kDuplicateKey);
  EXPECT_EQ(log.position.recordId, before.recordId);
  // The same call in another grid, on another band, or after the station
  // grid changed is another contact.
  Insert(Qso("FM05", 'B', "FN32", "W1AW"));
  Insert(Qso("FM05", 'D', "FN31", "W1AW"));
  Insert(Qso("FM06", 'B', "FN31", "W1AW"));
  EXPECT_EQ(Scan(0).size(), 5u);
  key = Key0(Qso("FM05", 'B', "FN31", "W1AW"));
  ASSERT_EQ(Call(rm, op::kGetEqual, log, key), 0);
  EXPECT_EQ(int(log.record.date), 33571);  // the first one stands
}

TEST_P(LogFileTest, ReadsReplaceTheKeyBufferWithTheRecordsKey) {
  Insert(Qso("FM05", 'B', "FN31", "W1AW"));
  Insert(Qso("FM05", 'B', "FN42", "K1ABC"));
  // A partial key: the station grid and then blanks.
  std::string key = "FM05" + std::string(15, ' ');
  ASSERT_EQ(Call(rm, op::kGetGreaterOrEqual, log, key, 1), 0);
  EXPECT_EQ(GetTrimmed(log.record.call), "K1ABC");
  EXPECT_EQ(key, "FM05K1ABC     BFN42");
  ASSERT_EQ(Call(rm, op::kGetNext, log, key, 1), 0);
  EXPECT_EQ(key, "FM05W1AW      BFN31");
  key = "FM05BFN31W1AW      ";
  ASSERT_EQ(Call(rm, op::kGetEqual, log, key, 0), 0);
  EXPECT_EQ(key, "FM05BFN31W1AW      ");
  EXPECT_EQ(GetTrimmed(log.record.call), "W1AW");
}

TEST_P(LogFileTest, NotFoundEndOfFileAndEmptyFile) {
  std::string key = "FM05BFN31W1AW      ";
  EXPECT_EQ(Call(rm, op::kGetFirst, log, key), status::kEndOfFile);
  EXPECT_EQ(Call(rm, op::kGetEqual, log, key), status::kKeyNotFound);
  Insert(Qso("FM05", 'B', "FN31", "W1AW"));
  key = "FM05BFN31W1AX      ";
  EXPECT_EQ(Call(rm, op::kGetEqual, log, key), status::kKeyNotFound);
  EXPECT_EQ(Call(rm, op::kGetGreaterOrEqual, log, key), status::kEndOfFile);
  key = "FM05";  // a short key is filled with zero bytes
  EXPECT_EQ(Call(rm, op::kGetGreaterOrEqual, log, key), 0);
  EXPECT_EQ(Call(rm, op::kGetNext, log), status::kEndOfFile);
  EXPECT_EQ(Call(rm, op::kGetPrevious, log), status::kEndOfFile);
  EXPECT_EQ(Call(rm, op::kGetEqual, log, key, 2), status::kInvalidKeyNumber);
}

TEST_P(LogFileTest, SavedPositionAndBufferReturnToTheSamePlace) {
  for (const char* call : {"K1A", "K1B", "K1C", "K1D", "K1E"})
    Insert(Qso("FM05", 'B', "FN31", call));
  ASSERT_EQ(Call(rm, op::kGetFirst, log, 1), 0);
  ASSERT_EQ(Call(rm, op::kGetNext, log), 0);
  ASSERT_EQ(Call(rm, op::kGetNext, log), 0);
  ASSERT_EQ(GetTrimmed(log.record.call), "K1C");
  KeyedFile<QsoRecord> saved = log;

  // Elsewhere meanwhile: another key, another record, a different buffer.
  std::string key = "FM05BFN31K1E       ";
  ASSERT_EQ(Call(rm, op::kGetEqual, log, key, 0), 0);
  log = saved;
  ASSERT_EQ(Call(rm, op::kGetNext, log), 0);
  EXPECT_EQ(GetTrimmed(log.record.call), "K1D");
  log = saved;
  ASSERT_EQ(Call(rm, op::kGetPrevious, log), 0);
  EXPECT_EQ(GetTrimmed(log.record.call), "K1B");
}

TEST_P(LogFileTest, DeleteThenNextOrPreviousReadsTheNeighbours) {
  for (const char* call : {"K1A", "K1B", "K1C"}) Insert(Qso("FM05", 'B', "FN31", call));
  std::string key = "FM05BFN31K1B       ";
  ASSERT_EQ(Call(rm, op::kGetEqual, log, key), 0);
  KeyedFile<QsoRecord> saved = log;
  ASSERT_EQ(Call(rm, op::kDelete, log), 0);
  ASSERT_EQ(Call(rm, op::kGetNext, log), 0);
  EXPECT_EQ(GetTrimmed(log.record.call), "K1C");
  // The copy taken before the delete still finds its neighbours.
  log = saved;
  ASSERT_EQ(Call(rm, op::kGetPrevious, log), 0);
  EXPECT_EQ(GetTrimmed(log.record.call), "K1A");
  // A delete leaves no current record to delete or update again.
  ASSERT_EQ(Call(rm, op::kDelete, log), 0);
  EXPECT_EQ(Call(rm, op::kDelete, log), status::kInvalidPositioning);
  EXPECT_EQ(Call(rm, op::kUpdate, log), status::kInvalidPositioning);
  // Through the stale copy: the record is gone.
  log = saved;
  EXPECT_EQ(Call(rm, op::kUpdate, log), status::kKeyNotFound);
  EXPECT_EQ(Scan(0), (Calls{"K1C/B"}));
  ASSERT_EQ(Call(rm, op::kDelete, log), 0);
  EXPECT_EQ(Call(rm, op::kGetNext, log), status::kEndOfFile);
}

TEST_P(LogFileTest, UpdateKeepsThePositionAndRefusesKeyChanges) {
  for (const char* call : {"K1A", "K1B", "K1C"}) Insert(Qso("FM05", 'B', "FN31", call));
  std::string key = "FM05BFN31K1B       ";
  ASSERT_EQ(Call(rm, op::kGetEqual, log, key), 0);
  log.record.mode = 1;
  log.record.time = 2200;
  ASSERT_EQ(Call(rm, op::kUpdate, log), 0);
  ASSERT_EQ(Call(rm, op::kGetNext, log), 0);
  EXPECT_EQ(GetTrimmed(log.record.call), "K1C");

  key = "FM05BFN31K1B       ";
  ASSERT_EQ(Call(rm, op::kGetEqual, log, key), 0);
  EXPECT_EQ(log.record.mode, 1);
  EXPECT_EQ(int(log.record.time), 2200);
  SetText(log.record.call, "K1Z");
  EXPECT_EQ(Call(rm, op::kUpdate, log), status::kKeyNotModifiable);
  EXPECT_EQ(Scan(0), (Calls{"K1A/B", "K1B/B", "K1C/B"}));
}

TEST_P(LogFileTest, InsertPositionsOnTheNewRecord) {
  Insert(Qso("FM05", 'B', "FN31", "K1A"));
  Insert(Qso("FM05", 'B', "FN31", "K1C"));
  log.record = Qso("FM05", 'B', "FN31", "K1B");
  std::string key;
  ASSERT_EQ(Call(rm, op::kInsert, log, key, 0), 0);
  EXPECT_EQ(key, "FM05BFN31K1B       ");
  ASSERT_EQ(Call(rm, op::kGetNext, log), 0);
  EXPECT_EQ(GetTrimmed(log.record.call), "K1C");
}

TEST_P(LogFileTest, ClosedFileCopiesAndResetGiveNotOpen) {
  Insert(Qso("FM05", 'B', "FN31", "K1A"));
  KeyedFile<QsoRecord> copy = log;
  ASSERT_EQ(Call(rm, op::kClose, log), 0);
  for (KeyedFile<QsoRecord>* f : {&log, &copy}) {
    EXPECT_EQ(Call(rm, op::kGetFirst, *f), status::kFileNotOpen);
    EXPECT_EQ(Call(rm, op::kInsert, *f), status::kFileNotOpen);
    EXPECT_EQ(Call(rm, op::kClose, *f), status::kFileNotOpen);
  }
  // Reset closes every file of the record manager.
  KeyedFile<QsoRecord> a, b;
  ASSERT_EQ(OpenFile(rm, a, "TEST.DT2"), 0);
  ASSERT_EQ(OpenFile(rm, b, "TEST.DT2"), 0);
  ASSERT_EQ(Call(rm, op::kGetFirst, a), 0);
  ASSERT_EQ(Call(rm, op::kReset, a), 0);
  EXPECT_EQ(Call(rm, op::kGetNext, a), status::kFileNotOpen);
  EXPECT_EQ(Call(rm, op::kGetFirst, b), status::kFileNotOpen);
  // Opened again, the contents are all there.
  ASSERT_EQ(OpenFile(rm, log, "TEST.DT2"), 0);
  EXPECT_EQ(Scan(0), (Calls{"K1A/B"}));
}

TEST_P(LogFileTest, ShortDataBufferIsRefused) {
  Insert(Qso("FM05", 'B', "FN31", "K1A"));
  int16_t st = -1, length = sizeof(QsoRecord) - 1;
  std::string key;
  rm.BtrieveCall(op::kGetFirst, st, log.position, log.Buffer(), length, key, 0);
  EXPECT_EQ(st, status::kDataLength);
  rm.BtrieveCall(op::kInsert, st, log.position, log.Buffer(), length, key, 0);
  EXPECT_EQ(st, status::kDataLength);
  length = 500;  // more than the buffer holds
  rm.BtrieveCall(op::kInsert, st, log.position, log.Buffer(), length, key, 0);
  EXPECT_EQ(st, status::kDataLength);
}

TEST_P(StoreTest, ScheduleKeyComparesDateAndTimeByValue) {
  auto manager = space.Manager();
  RecordManager& rm = *manager;
  ASSERT_EQ(CreateFile(rm, "TEST.DT1", ScheduleFileSpec()), 0);
  KeyedFile<ScheduleRecord> f;
  ASSERT_EQ(OpenFile(rm, f, "TEST.DT1"), 0);
  // Little-endian bytes compared as text would put 256 before 255, 1000
  // before 959 and 65536 before 65535.
  struct Row {
    int32_t date;
    int16_t time;
    const char* call;
  };
  const Row rows[] = {{65536, 0, "A"},  {256, 959, "B"}, {255, 2359, "C"}, {256, 1000, "D"},
                      {256, 1000, "C"}, {65535, 1, "E"}, {0, 0, "F"}};
  for (const Row& r : rows) {
    f.record = Schedule(r.date, r.time, r.call);
    ASSERT_EQ(Call(rm, op::kInsert, f), 0);
  }
  f.record = Schedule(256, 1000, "D");
  EXPECT_EQ(Call(rm, op::kInsert, f), status::kDuplicateKey);

  std::vector<std::string> order;
  for (int16_t st = Call(rm, op::kGetFirst, f); st == 0; st = Call(rm, op::kGetNext, f))
    order.push_back(std::to_string(f.record.date) + "/" + std::to_string(f.record.time) + "/" +
                    GetTrimmed(f.record.call));
  EXPECT_EQ(order, (std::vector<std::string>{"0/0/F", "255/2359/C", "256/959/B", "256/1000/C",
                                             "256/1000/D", "65535/1/E", "65536/0/A"}));

  // A partial key: date and time, then ten blanks; the key comes back in
  // the record's own byte order.
  ScheduleRecord probe = Schedule(256, 960, "");
  std::string key(reinterpret_cast<const char*>(&probe), 16);
  ASSERT_EQ(Call(rm, op::kGetGreaterOrEqual, f, key), 0);
  EXPECT_EQ(GetTrimmed(f.record.call), "C");
  EXPECT_EQ(int(f.record.time), 1000);
  EXPECT_EQ(key, std::string(reinterpret_cast<const char*>(&f.record), 16));
}

TEST_P(StoreTest, OpenMissingFileNamesAndCreateNeverReplaces) {
  auto manager = space.Manager();
  RecordManager& rm = *manager;
  const bool local = GetParam() == StoreKind::kSqlite;
  KeyedFile<QsoRecord> f;
  EXPECT_EQ(OpenFile(rm, f, "NONE.DT2"), status::kFileNotFound);
  EXPECT_EQ(OpenFile(rm, f, ""), status::kFileNotFound);
  EXPECT_EQ(OpenFile(rm, f, "nodir/NONE.DT2"), status::kFileNotFound);
  EXPECT_EQ(f.position.handle, -1);

  // Local names are relative to the record manager's directory; absolute
  // ones stand as they are; the trailing zero byte is optional.
  ASSERT_EQ(CreateFile(rm, "TEST.DT2", LogFileSpec()), 0);
  ASSERT_TRUE(space.Holds("TEST.DT2"));
  std::string key = local ? (space.dir / "TEST.DT2").string() : "TEST.DT2";
  ASSERT_EQ(Call(rm, op::kOpen, f, key), 0);
  f.record = Qso("FM05", 'B', "FN31", "W1AW");
  ASSERT_EQ(Call(rm, op::kInsert, f), 0);

  EXPECT_EQ(CreateFile(rm, "TEST.DT2", LogFileSpec()), status::kFileExists);
  EXPECT_EQ(CreateFile(rm, "", LogFileSpec()), status::kCreateError);
  if (local) {
    EXPECT_EQ(CreateFile(rm, "nodir/TEST.DT2", LogFileSpec()), status::kCreateError);
    EXPECT_EQ(CreateFile(rm, "TEST.DT2/x", LogFileSpec()), status::kCreateError);
  }
  KeyedFile<QsoRecord> again;
  ASSERT_EQ(OpenFile(rm, again, "TEST.DT2"), 0);
  EXPECT_EQ(Call(rm, op::kGetFirst, again), 0);
  EXPECT_EQ(Call(rm, op::kGetNext, again), status::kEndOfFile);  // one record, not two
  // Nothing but the one file is left in the directory.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(space.dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, local ? 1 : 0);
}

TEST_P(StoreTest, MalformedLayoutsAreRefused) {
  struct Case {
    const char* what;
    std::string layout;
    int16_t status;
  };
  const Case cases[] = {
      {"record length 0", MakeFileSpec(0, 512, 1, {{1, 4, 0}}), status::kRecordLength},
      {"page size 100", MakeFileSpec(28, 100, 1, {{1, 4, 0}}), status::kPageSize},
      {"no keys", MakeFileSpec(28, 512, 0, {{1, 4, 0}}), status::kKeyCount},
      // The second key's segment is read from the blanks after the first.
      {"two keys, one chain", MakeFileSpec(28, 512, 2, {{1, 4, 0x10}, {5, 4, 0}}),
       status::kBadSpecification},
      {"chain runs off the end", MakeFileSpec(28, 512, 1, std::vector<KeySegment>(7, {1, 1, 0x10})),
       status::kKeyCount},
      {"segment past the record", MakeFileSpec(28, 512, 1, {{20, 10, 0}}), status::kKeyPosition},
      {"position 0", MakeFileSpec(28, 512, 1, {{0, 4, 0}}), status::kKeyPosition},
      {"length 0", MakeFileSpec(28, 512, 1, {{1, 0, 0}}), status::kBadSpecification},
      {"unsigned of 3 bytes", MakeFileSpec(28, 512, 1, {{1, 3, 0x04}}), status::kBadSpecification},
      {"duplicates", MakeFileSpec(28, 512, 1, {{1, 4, 0x01}}), status::kBadSpecification},
      {"cut short", MakeFileSpec(28, 512, 1, {{1, 4, 0}}).substr(0, 20), status::kKeyCount},
  };
  auto manager = space.Manager();
  for (const Case& c : cases) {
    EXPECT_EQ(CreateFile(*manager, "BAD.DT2", c.layout), c.status) << c.what;
    EXPECT_FALSE(space.Holds("BAD.DT2")) << c.what;
  }
}

TEST_P(StoreTest, NotLoadedGivesTwentyForEveryCall) {
  auto manager = space.Manager();
  RecordManager& rm = *manager;
  ASSERT_EQ(CreateFile(rm, "TEST.DT2", LogFileSpec()), 0);
  KeyedFile<QsoRecord> f;
  ASSERT_EQ(OpenFile(rm, f, "TEST.DT2"), 0);
  rm.SetLoaded(false);
  EXPECT_FALSE(rm.Loaded());
  for (int16_t operation :
       {int16_t(op::kInsert), op::kGetFirst, int16_t(op::kGetEqual + op::kSingleWaitLock),
        op::kUnlock, op::kReset, op::kClose, int16_t(99)})
    EXPECT_EQ(Call(rm, operation, f), status::kNotLoaded) << operation;
  EXPECT_EQ(CreateFile(rm, "NEW.DT2", LogFileSpec()), status::kNotLoaded);
  EXPECT_FALSE(space.Holds("NEW.DT2"));
  rm.SetLoaded(true);
  EXPECT_EQ(Call(rm, op::kGetFirst, f), status::kEndOfFile);  // nothing was inserted
}

TEST_P(StoreTest, ContentsOutliveTheManagerAndNoJournalIsLeft) {
  {
    auto manager = space.Manager();
    RecordManager& rm = *manager;
    ASSERT_EQ(CreateFile(rm, "TEST.DT3", ScoreFileSpec()), 0);
    KeyedFile<ScoreRecord> f;
    ASSERT_EQ(OpenFile(rm, f, "TEST.DT3"), 0);
    SetText(f.record.key, "FM05");
    f.record.counters[1] = {7, 3};
    ASSERT_EQ(Call(rm, op::kInsert, f), 0);
    f.record.counters[1] = {8, 3};
    ASSERT_EQ(Call(rm, op::kUpdate, f), 0);
    ASSERT_EQ(Call(rm, op::kClose, f), 0);
  }
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(space.dir.path()))
    names.push_back(e.path().filename().string());
  if (GetParam() == StoreKind::kSqlite) {
    EXPECT_EQ(names, std::vector<std::string>{"TEST.DT3"});
  }

  auto manager = space.Manager();
  RecordManager& rm = *manager;
  KeyedFile<ScoreRecord> f;
  ASSERT_EQ(OpenFile(rm, f, "TEST.DT3"), 0);
  std::string key = "FM05";
  ASSERT_EQ(Call(rm, op::kGetEqual, f, key), 0);
  EXPECT_EQ(int(f.record.counters[1].qsos), 8);
  EXPECT_EQ(int(f.record.counters[1].grids), 3);
}

TEST_P(StoreTest, InvalidOperationsAndBiases) {
  auto manager = space.Manager();
  RecordManager& rm = *manager;
  ASSERT_EQ(CreateFile(rm, "TEST.DT3", ScoreFileSpec()), 0);
  KeyedFile<ScoreRecord> f;
  ASSERT_EQ(OpenFile(rm, f, "TEST.DT3"), 0);
  for (int16_t operation : {int16_t(-1), int16_t(15), int16_t(99),
                            int16_t(op::kInsert + op::kSingleWaitLock), int16_t(505)})
    EXPECT_EQ(Call(rm, operation, f), status::kInvalidOperation) << operation;
  EXPECT_EQ(Call(rm, op::kGetNext, f), status::kInvalidPositioning);
  EXPECT_EQ(Call(rm, op::kUnlock, f, 5), status::kLockError);
}

INSTANTIATE_TEST_SUITE_P(Stores, LogFileTest,
                         ::testing::Values(StoreKind::kSqlite, StoreKind::kPostgres), StoreName);
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest,
                         ::testing::Values(StoreKind::kSqlite, StoreKind::kPostgres), StoreName);

}  // namespace
}  // namespace kelvor::test
