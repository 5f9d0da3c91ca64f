#include "contest/logbook/log_transaction.h"

#include <cstring>

#include "base/storage/contest_server.h"
#include "contest/core/wrappers.h"
#include "contest/logbook/count_records.h"

namespace kelvor {

namespace {

// A record held by another workstation is usually free again within
// moments: a no-wait read is tried for about a second before giving up. A
// wait-lock read has already waited in the record manager, and so has any
// read that found the file itself busy: those second counts.
constexpr int kNoWaitTries = 10;
constexpr double kLockPause = 0.1;

template <class R>
int16_t LockedRead(LogbookContext& book, KeyedFile<R>& file, int16_t operation,
                   const std::string& key) {
  const bool waits = operation == op::kGetEqualMultiWaitLock;
  const int tries = waits ? 1 : kNoWaitTries;
  Clock* clock = book.clock;
  const double giveUp = clock ? clock->Seconds() + kNoWaitTries * kLockPause : 0;
  for (int attempt = 1;; ++attempt) {
    std::string k = key;
    int16_t length = sizeof(R);
    const int16_t status = RecordOp(book.records, file, operation, length, k, 0, 0);
    if (status != status::kRecordLocked || attempt >= tries || !clock ||
        clock->Seconds() >= giveUp)
      return status;
    clock->SleepUntil(clock->Seconds() + kLockPause);
  }
}

// The locked read of a record that comes into being, all zeros, with the
// first contact that needs it (`make` inserts it).
template <class R, class Make>
int16_t LockedReadOrMake(LogbookContext& book, KeyedFile<R>& file, int16_t operation,
                         const std::string& key, Make make) {
  int16_t status = LockedRead(book, file, operation, key);
  if (status != status::kKeyNotFound) return status;
  const int16_t inserted = make();
  // 5: another workstation was first. 84: another is making it in a
  // change of its own not yet done, and holds it.
  if (inserted != status::kOk && inserted != status::kDuplicateKey) return inserted;
  return LockedRead(book, file, operation, key);
}

// `make`: a missing record is made here, else 4.
int16_t ReadScore(LogbookContext& book, const std::string& key, BandCounters& counters,
                  bool make = true) {
  const int16_t status =
      make ? LockedReadOrMake(book, book.files.score, op::kGetEqualMultiNoWaitLock, key,
                              [&] { return PutScore(book, key, BandCounters{}, false); })
           : LockedRead(book, book.files.score, op::kGetEqualMultiNoWaitLock, key);
  if (status == status::kOk)
    std::memcpy(counters.data(), book.files.score.record.counters, sizeof counters);
  return status;
}

template <class V>
bool Same(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

int16_t LogTransaction::Begin(const std::string& stationGrid,
                              const std::vector<std::string>& gridKeys,
                              const std::vector<std::string>& logKeys,
                              const std::vector<std::string>& detailsKeys) {
  begun_ = true;
  stationGrid_ = stationGrid;
  int16_t status = LockAll(gridKeys, logKeys, detailsKeys, false);
  if (status == status::kKeyNotFound && onServer_) {
    // A fresh contest. Made inside this change, the ALL record would be
    // one another workstation cannot see, let alone wait for: its own
    // change makes one too, and whichever commits second fails on the
    // key. So it is made by a statement of its own, committed at once (5:
    // another workstation was first), and the change begins again.
    book_.records.Server()->Rollback();
    onServer_ = false;
    status = PutScore(book_, kAllKey, BandCounters{}, false);
    if (status == status::kOk || status == status::kDuplicateKey)
      status = LockAll(gridKeys, logKeys, detailsKeys, true);
  }
  if (status == status::kOk) status = ReadScore(book_, stationGrid, station);
  storedAll_ = all;
  storedStation_ = station;
  return status;
}

int16_t LogTransaction::LockAll(const std::vector<std::string>& gridKeys,
                                const std::vector<std::string>& logKeys,
                                const std::vector<std::string>& detailsKeys, bool make) {
  if (ContestServer* server = book_.records.Server()) {
    int16_t status = server->Begin();
    if (status != status::kOk) return status;
    onServer_ = true;
    // In the order of the reads below, the locks first.
    ReadAhead(book_.records, book_.files.score, op::kGetEqualMultiNoWaitLock, kAllKey, 0);
    ReadAhead(book_.records, book_.files.score, op::kGetEqualMultiNoWaitLock, stationGrid_, 0);
    for (const std::string& key : gridKeys)
      ReadAhead(book_.records, book_.files.grids, op::kGetEqualMultiWaitLock, key, 0);
    for (const std::string& key : logKeys)
      ReadAhead(book_.records, book_.files.log, op::kGetEqual, key, 0);
    for (const std::string& key : detailsKeys)
      ReadAhead(book_.records, book_.files.details, op::kGetEqual, key, 0);
  }
  // ALL first, as every workstation does, so that none holds one of them
  // while waiting for it. Once it is there, whoever holds it alone makes
  // the other records a change needs.
  return ReadScore(book_, kAllKey, all, make || !onServer_);
}

int16_t LogTransaction::Masks(const std::string& key, SquareMasks*& masks) {
  auto found = grids_.find(key);
  if (found == grids_.end()) {
    const int16_t status =
        LockedReadOrMake(book_, book_.files.grids, op::kGetEqualMultiWaitLock, key,
                         [&] { return PutMasks(book_, key, SquareMasks{}, false); });
    if (status != status::kOk) return status;
    Grid g;
    std::memcpy(g.masks.data(), book_.files.grids.record.bandMasks, sizeof g.masks);
    g.stored = g.masks;
    found = grids_.emplace(key, g).first;
  }
  masks = &found->second.masks;
  return status::kOk;
}

int16_t LogTransaction::Commit() {
  int16_t status = status::kOk;
  for (const auto& [key, grid] : grids_) {
    if (Same(grid.masks, grid.stored)) continue;
    status = PutMasks(book_, key, grid.masks, true);
    if (status != status::kOk) break;
  }
  auto score = [&](const std::string& key, const BandCounters& now, const BandCounters& stored) {
    if (status != status::kOk || Same(now, stored)) return;
    status = PutScore(book_, key, now, true);
  };
  score(stationGrid_, station, storedStation_);
  score(kAllKey, all, storedAll_);
  if (status == status::kOk && onServer_) {
    status = book_.records.Server()->Commit();
    onServer_ = false;
  }
  if (status == status::kOk) ++book_.commits;
  Release();
  return status;
}

void LogTransaction::Release() {
  if (!begun_) return;
  begun_ = false;
  if (onServer_) {
    book_.records.Server()->Rollback();
    onServer_ = false;
  }
  // An unlock that fails leaves locks the record manager's reset or the
  // end of the session releases.
  int16_t length = sizeof(ScoreRecord);
  [[maybe_unused]] int16_t st =
      UnlockRecords(book_.records, book_.files.score, length, storeflag::kUnlockAll);
  length = sizeof(WorkedGridRecord);
  st = UnlockRecords(book_.records, book_.files.grids, length, storeflag::kUnlockAll);
}

}  // namespace kelvor
