// Direct calls to record managers on either store (a fresh directory of
// SQLite files, or a fresh database on the test's PostgreSQL server), and
// contacts and schedules to put in them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/storage/record_manager.h"
#include "contest/core/contest_file_specs.h"
#include "contest/core/records.h"
#include "contest/core/schedule_record.h"
#include "support/harness.h"
#include "support/stores.h"

namespace kelvor::test {

// One BtrieveCall on a file block; returns the status.
template <class R>
int16_t Call(RecordManager& rm, int16_t operation, KeyedFile<R>& f, std::string& key,
             int16_t keyNumber = 0) {
  int16_t st = -1;
  int16_t length = sizeof(R);
  rm.BtrieveCall(operation, st, f.position, f.Buffer(), length, key, keyNumber);
  return st;
}
template <class R>
int16_t Call(RecordManager& rm, int16_t operation, KeyedFile<R>& f, int16_t keyNumber = 0) {
  std::string key;
  return Call(rm, operation, f, key, keyNumber);
}

inline int16_t CreateFile(RecordManager& rm, const std::string& name, std::string layout) {
  PositionInfo work;
  int16_t st = -1;
  int16_t length = int16_t(layout.size());
  std::string key = name + '\0';
  rm.BtrieveCall(op::kCreate, st, work, {reinterpret_cast<uint8_t*>(layout.data()), layout.size()},
                 length, key, 0);
  return st;
}

template <class R>
int16_t OpenFile(RecordManager& rm, KeyedFile<R>& f, const std::string& name) {
  std::string key = name + '\0';
  return Call(rm, op::kOpen, f, key);
}

inline QsoRecord Qso(const std::string& stationGrid, char band, const std::string& grid,
                     const std::string& call, int32_t date = 33571, int16_t time = 1405) {
  QsoRecord q{};
  SetText(q.stationGrid, stationGrid);
  q.band = band;
  SetText(q.grid, grid);
  SetText(q.call, call);
  q.date = date;
  q.time = time;
  q.mode = 3;
  SetText(q.stationState, "NC");
  return q;
}

// The log file's keys in key-buffer form.
inline std::string Key0(const QsoRecord& q) {
  return GetText(q.stationGrid) + q.band + GetText(q.grid) + GetText(q.call);
}
inline std::string Key1(const QsoRecord& q) {
  return GetText(q.stationGrid) + GetText(q.call) + q.band + GetText(q.grid);
}

inline ScheduleRecord Schedule(int32_t date, int16_t time, const std::string& call) {
  ScheduleRecord s{};
  s.date = date;
  s.time = time;
  SetText(s.call, call);
  SetText(s.grid, "    ");
  return s;
}

// A log file TEST.DT2 created and opened in a fresh store.
class LogFileTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateFile(rm, "TEST.DT2", LogFileSpec()), 0);
    ASSERT_EQ(OpenFile(rm, log, "TEST.DT2"), 0);
  }
  void Insert(const QsoRecord& q) {
    log.record = q;
    ASSERT_EQ(Call(rm, op::kInsert, log), 0) << Key0(q);
  }
  // Every record from get first on, by get next: the calls only.
  std::vector<std::string> Scan(int16_t keyNumber, bool backwards = false) {
    std::vector<std::string> calls;
    int16_t st = Call(rm, backwards ? op::kGetLast : op::kGetFirst, log, keyNumber);
    while (st == 0) {
      calls.push_back(GetTrimmed(log.record.call) + "/" + log.record.band);
      st = Call(rm, backwards ? op::kGetPrevious : op::kGetNext, log, keyNumber);
    }
    EXPECT_EQ(st, status::kEndOfFile);
    return calls;
  }

  StoreSpace space{GetParam()};
  std::unique_ptr<RecordManager> manager = space.Manager();
  RecordManager& rm = *manager;
  KeyedFile<QsoRecord> log;
};

// A test of one store after another.
class StoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  StoreSpace space{GetParam()};
};

}  // namespace kelvor::test
