#include "contest/logbook/log_transaction.h"

#include <cstring>

#include "base/storage/contest_server.h"
#include "contest/core/wrappers.h"

namespace kelvor {

namespace {

// A record held by another workstation is usually free again within
// moments: a no-wait read is tried for about a second before giving up. A
// wait-lock read has already waited in the record manager, and so has any
// read that found the file itself busy: those second counts.
constexpr int kNoWaitTries = 10;
constexpr double kLockPause = 0.1;

template <class R>
int16_t LockedRead(Program& p, KeyedFile<R>& file, int16_t operation, const std::string& key) {
  const bool waits = operation == op::kGetEqualMultiWaitLock;
  const int tries = waits ? 1 : kNoWaitTries;
  const double giveUp = p.dev.clock ? p.dev.clock->Seconds() + kNoWaitTries * kLockPause : 0;
  int16_t status = 0;
  for (int attempt = 1;; ++attempt) {
    std::string k = key;
    int16_t length = sizeof(R);
    status = RecordOp(p, file, operation, length, k, 0, 0);
    if (status != status::kRecordLocked || attempt >= tries || !p.dev.clock ||
        p.dev.clock->Seconds() >= giveUp)
      return status;
    p.dev.clock->SleepUntil(p.dev.clock->Seconds() + kLockPause);
  }
}

// The locked read of a record that comes into being with the first
// contact that needs it.
template <class R>
int16_t LockedReadOrCreate(Program& p, KeyedFile<R>& file, int16_t operation,
                           const std::string& key, const R& empty) {
  int16_t status = LockedRead(p, file, operation, key);
  if (status != status::kKeyNotFound) return status;
  file.record = empty;
  std::string k = key;
  int16_t length = sizeof(R), inserted = 0;
  inserted = KeyOp(p.records, file, op::kInsert, length, k, 0);
  // 5: another workstation was first. 84: another is making it in a
  // change of its own not yet done, and holds it.
  if (inserted != status::kOk && inserted != status::kDuplicateKey) return inserted;
  return LockedRead(p, file, operation, key);
}

int16_t ReadScore(Program& p, int16_t operation, const std::string& key, BandCounters& counters) {
  ScoreRecord empty{};
  SetText(empty.key, key);
  int16_t status = LockedReadOrCreate(p, p.logbook.score, operation, key, empty);
  if (status == status::kOk)
    std::memcpy(counters.data(), p.logbook.score.record.counters, sizeof counters);
  return status;
}

// Reads the record again (the block may stand on another one now), puts
// the value in, updates.
template <class R, class Fill>
int16_t Rewrite(Program& p, KeyedFile<R>& file, const std::string& key, Fill fill) {
  std::string k = key;
  int16_t length = sizeof(R), status = 0;
  status = RecordOp(p, file, op::kGetEqual, length, k, 0, 0);
  if (status != status::kOk) return status;
  fill(file.record);
  k = key;
  status = KeyOp(p.records, file, op::kUpdate, length, k, 0);
  return status;
}

template <class V>
bool Same(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

int16_t LogTransaction::Begin(const std::string& stationGrid) {
  begun_ = true;
  stationGrid_ = stationGrid;
  if (ContestServer* server = p_.records.Server()) {
    int16_t status = server->Begin();
    if (status != status::kOk) return status;
    onServer_ = true;
  }
  // ALL first, as every workstation does, so that none holds one of them
  // while waiting for it.
  int16_t status = ReadScore(p_, op::kGetEqualMultiNoWaitLock, kAllKey, all);
  if (status == status::kOk) status = ReadScore(p_, op::kGetEqualMultiNoWaitLock, stationGrid, station);
  storedAll_ = all;
  storedStation_ = station;
  return status;
}

int16_t LogTransaction::Masks(const std::string& key, SquareMasks*& masks) {
  auto found = grids_.find(key);
  if (found == grids_.end()) {
    WorkedGridRecord empty{};
    SetText(empty.stationGrid, key.substr(0, 4));
    SetText(empty.field, key.substr(4, 2));
    int16_t status = LockedReadOrCreate(p_, p_.logbook.grids, op::kGetEqualMultiWaitLock, key, empty);
    if (status != status::kOk) return status;
    Grid g;
    std::memcpy(g.masks.data(), p_.logbook.grids.record.bandMasks, sizeof g.masks);
    g.stored = g.masks;
    found = grids_.emplace(key, g).first;
  }
  masks = &found->second.masks;
  return status::kOk;
}

int16_t LogTransaction::Commit() {
  int16_t status = status::kOk;
  for (const auto& entry : grids_) {
    const SquareMasks& masks = entry.second.masks;
    if (Same(masks, entry.second.stored)) continue;
    status = Rewrite(p_, p_.logbook.grids, entry.first, [&](WorkedGridRecord& r) {
      std::memcpy(r.bandMasks, masks.data(), sizeof r.bandMasks);
    });
    if (status != status::kOk) break;
  }
  auto score = [&](const std::string& key, const BandCounters& now, const BandCounters& stored) {
    if (status != status::kOk || Same(now, stored)) return;
    status = Rewrite(p_, p_.logbook.score, key, [&](ScoreRecord& r) {
      std::memcpy(r.counters, now.data(), sizeof r.counters);
    });
  };
  score(stationGrid_, station, storedStation_);
  score(kAllKey, all, storedAll_);
  if (status == status::kOk && onServer_) {
    status = p_.records.Server()->Commit();
    onServer_ = false;
  }
  Release();
  return status;
}

void LogTransaction::Release() {
  if (!begun_) return;
  begun_ = false;
  if (onServer_) {
    p_.records.Server()->Rollback();
    onServer_ = false;
  }
  // An unlock that fails leaves locks the record manager's reset or the
  // end of the session releases.
  int16_t length = sizeof(ScoreRecord);
  [[maybe_unused]] int16_t st =
      UnlockRecords(p_.records, p_.logbook.score, length, storeflag::kUnlockAll);
  length = sizeof(WorkedGridRecord);
  st = UnlockRecords(p_.records, p_.logbook.grids, length, storeflag::kUnlockAll);
}

}  // namespace kelvor
