// Logging one contact. The log file is the record of truth; the score and
// worked-grid records are counted from it. Their locks are taken before
// anything is written, the ALL record's first: whoever holds that lock sees
// no contact of another workstation that is in the log but not yet counted
// (the start-up check relies on it), and a contact the storage cannot
// count is never stored but stays on the screen.
#include "app/log_contact.h"

#include <cstring>

#include "app/conveniences.h"
#include "app/score_check.h"
#include "core/calendar.h"
#include "core/contest_files.h"
#include "core/log_text.h"
#include "core/program_exit.h"
#include "core/wrappers.h"
#include "review/grid_map.h"
#include "review/main_screen.h"
#include "ui/alert.h"
#include "ui/ask_key.h"
#include "ui/colour.h"
#include "ui/key_bar.h"
#include "ui/screen_io.h"
#include "ui/storage_error.h"

namespace kelvor {

namespace {

const char* const kAllKey = "0000";

bool ServerLost(Program& p, int16_t status) {
  return status == status::kNotLoaded && p.records.Server() != nullptr;
}
constexpr int16_t kScoreLockedRead = op::kGetEqual + op::kMultiNoWaitLock;  // 405
// A record held by another workstation is usually free again within
// moments: a no-wait read is tried for about a second before the operator
// is told. A wait-lock read has already waited in the record manager, and
// so has any read that found the file itself busy: those second counts.
constexpr int kNoWaitTries = 10;
constexpr double kLockPause = 0.1;

template <class R>
int16_t LockedRead(Program& p, KeyedFile<R>& file, int16_t operation, int16_t flags,
                   const std::string& key) {
  const int tries = (flags & storeflag::kLock) ? 1 : kNoWaitTries;
  const double giveUp = p.dev.clock->Seconds() + kNoWaitTries * kLockPause;
  int16_t status = 0;
  for (int attempt = 1;; ++attempt) {
    std::string k = key;
    int16_t length = sizeof(R);
    RecordOp(p, file, operation, length, k, 0, flags, status);
    if (status != status::kRecordLocked || attempt >= tries || p.dev.clock->Seconds() >= giveUp)
      return status;
    p.dev.clock->SleepUntil(p.dev.clock->Seconds() + kLockPause);
  }
}

// The locked read of a record that comes into being with the first contact
// that needs it.
template <class R>
int16_t LockedReadOrCreate(Program& p, KeyedFile<R>& file, int16_t operation, int16_t flags,
                           const std::string& key, const R& empty) {
  int16_t status = LockedRead(p, file, operation, flags, key);
  if (status != status::kKeyNotFound) return status;
  file.record = empty;
  std::string k = key;
  int16_t length = sizeof(R), inserted = 0;
  KeyOp(p, file, op::kInsert, length, k, 0, 0, inserted);  // 5: another workstation was first
  return LockedRead(p, file, operation, flags, key);
}

int16_t ReadScore(Program& p, const std::string& key, std::array<BandCounter, 13>& counters) {
  ScoreRecord empty{};
  SetText(empty.key, key);
  int16_t status = LockedReadOrCreate(p, p.scoreFile, kScoreLockedRead, 0, key, empty);
  if (status == status::kOk)
    std::memcpy(counters.data(), p.scoreFile.record.counters, sizeof p.scoreFile.record.counters);
  return status;
}

// Steps 2, 3 and 5 of the counting: the two score records and the square's
// worked-grid record, each read with its lock; ALL first, as every
// workstation does, so that none holds one of them while waiting for it.
int16_t TakeCountedRecords(Program& p, const QsoRecord& q) {
  const std::string station = GetText(q.stationGrid);
  int16_t status = ReadScore(p, kAllKey, p.allCounters);
  if (status == status::kOk) status = ReadScore(p, station, p.stationCounters);
  if (status != status::kOk) return status;

  WorkedGridRecord empty{};
  SetText(empty.stationGrid, station);
  std::memcpy(empty.field, q.grid, 2);
  const std::string key = station + std::string(q.grid, 2);
  status = LockedReadOrCreate(p, p.gridFile, op::kGetEqual, storeflag::kLock, key, empty);
  if (status == status::kOk)
    std::memcpy(p.maskCopy.data(), p.gridFile.record.bandMasks, sizeof p.gridFile.record.bandMasks);
  return status;
}

void ReleaseLocks(Program& p) {
  int16_t length = sizeof(ScoreRecord), status = 0;
  UnlockRecords(p, p.scoreFile, length, storeflag::kUnlockAll, status);
  length = sizeof(WorkedGridRecord);
  UnlockRecords(p, p.gridFile, length, 0, status);
}

// A score or worked-grid update that fails after the contact is in the
// log: the next start rebuilds the counts from the log. A server that
// cannot be reached ends nothing: 20 goes back to the caller.
int16_t UpdateOrEnd(Program& p, FileRef file, int16_t length, const std::string& key) {
  std::string k = key;
  int16_t status = 0;
  KeyOp(p, file, op::kUpdate, length, k, 0, 0, status);
  if (status == status::kOk || ServerLost(p, status)) return status;
  UseColour(p, 3);
  ShowStorageError(p, status);
  p.exitStatus = 1;
  ShutDown(p);
  return status;
}

// Steps 7 and 8: read back without a lock, put the counters in, update.
int16_t StoreScore(Program& p, const std::string& key,
                   const std::array<BandCounter, 13>& counters) {
  std::string k = key;
  int16_t length = sizeof(ScoreRecord), status = 0;
  UseColour(p, 3);
  RecordOp(p, p.scoreFile, op::kGetEqual, length, k, 0, 0, status);
  if (ServerLost(p, status)) return status;
  if (status != status::kOk) {
    ShowStorageError(p, status);
    p.exitStatus = 1;
    ShutDown(p);
  }
  std::memcpy(p.scoreFile.record.counters, counters.data(), sizeof p.scoreFile.record.counters);
  return UpdateOrEnd(p, p.scoreFile, sizeof(ScoreRecord), key);
}

// Logging broke off with the server lost: the operator is told, the entry
// stays, and the counts are put right before the next try.
LogOutcome BrokeOff(Program& p, int16_t status) {
  p.loggingBrokeOff = true;
  ReleaseLocks(p);
  UseColour(p, 3);
  ShowStorageError(p, status);
  return LogOutcome::kRetry;
}

// The entry exactly as the log holds it: an earlier try that broke off
// stored it, and the repair has counted it.
bool AlreadyLogged(Program& p) {
  const QsoRecord entry = p.logFile.record;
  const KeyedFile<QsoRecord> saved = p.logFile;
  std::string key = LogKey0(entry);
  int16_t length = sizeof(QsoRecord), status = 0;
  RecordOp(p, p.logFile, op::kGetEqual, length, key, 0, 0, status);
  const bool same =
      status == status::kOk && std::memcmp(&p.logFile.record, &entry, sizeof entry) == 0;
  p.logFile = saved;
  return same;
}

// The square's masks as the worked-grid file holds them now.
void ReadMasks(Program& p, const QsoRecord& q) {
  std::string key = GetText(q.stationGrid) + std::string(q.grid, 2);
  int16_t length = sizeof(WorkedGridRecord), status = 0;
  RecordOp(p, p.gridFile, op::kGetEqual, length, key, 0, 0, status);
  if (status == status::kOk)
    std::memcpy(p.maskCopy.data(), p.gridFile.record.bandMasks, sizeof p.gridFile.record.bandMasks);
}

void ShowDuplicate(Program& p) {
  UseColour(p, 3);
  std::string key = LogKey0(p.logFile.record);
  int16_t length = sizeof(QsoRecord), status = 0;
  RecordOp(p, p.logFile, op::kGetEqual, length, key, 0, 0, status);
  const QsoRecord& stored = p.logFile.record;
  const std::string line1 = GetTrimmed(stored.call) + " worked on " +
                            FormatDateTime(stored.date, "/", 1) + " at " +
                            FormatDateTime(stored.time, ":", 3) + ".";
  int16_t answer = 0;
  AskKey(p, line1, "Duplicate, press  " + kEnterSymbol + " ENTER  to continue. ", "", "", answer);
  UseColour(p, 0);
  ShowKeyBar(p, bar::kLogging);
}

int16_t Increment(int16_t v) { return int16_t(v + 1); }

}  // namespace

std::string NeedsText(int16_t mask) {
  std::string needs;
  for (int i = 0; i < 7; ++i) needs += (mask & (1 << i)) ? ' ' : kBandCodes[i];
  return needs;
}

namespace {

// Steps 10 to 15: the screen, the printer and the backup copy.
LogOutcome Finish(Program& p, const QsoRecord& q, int n, const std::string& line) {
  ShowScoreTable(p);
  UseColour(p, 2);
  WriteAt(p, 22, 2, GetText(q.grid) + " needs: " + NeedsText(p.maskCopy[size_t(n)]));
  p.lastGrid = GetText(q.grid);
  UseColour(p, 1);
  for (int row = 19; row <= 22; ++row) Blank(p, row, 42, 38);
  if (p.printerOn) PrintLogLine(p, line);
  if (p.backupOn) BackupLogLine(p, line);
  return LogOutcome::kLogged;
}

}  // namespace

LogOutcome LogContact(Program& p) {
  QsoRecord& q = p.logFile.record;
  const int b = BandIndex(q.band);
  const bool digits = q.grid[2] >= '0' && q.grid[2] <= '9' && q.grid[3] >= '0' && q.grid[3] <= '9';
  if (b < 0 || !digits) {  // the form lets neither through
    Alert(p, 1);
    return LogOutcome::kKept;
  }
  const int n = (q.grid[2] - '0') * 10 + (q.grid[3] - '0');
  const std::string line = FormatLogLine(q);

  int16_t status = status::kOk;
  if (p.loggingBrokeOff) {
    status = RepairScoreFiles(p);
    if (status != status::kOk) {
      UseColour(p, 3);
      ShowStorageError(p, status);
      return ServerLost(p, status) ? LogOutcome::kRetry : LogOutcome::kKept;
    }
    p.loggingBrokeOff = false;
    if (AlreadyLogged(p)) {
      ReadMasks(p, q);
      ShowMapPanel(p);
      return Finish(p, q, n, line);
    }
  }

  status = TakeCountedRecords(p, q);
  if (status != status::kOk) {  // e.g. held by another workstation
    ReleaseLocks(p);
    UseColour(p, 3);
    ShowStorageError(p, status);
    return ServerLost(p, status) ? LogOutcome::kRetry : LogOutcome::kKept;
  }

  std::string key = LogKey0(q);
  int16_t length = sizeof(QsoRecord);
  KeyOp(p, p.logFile, op::kInsert, length, key, 0, 0, status);
  if (status == status::kDuplicateKey) {
    ReleaseLocks(p);
    ShowDuplicate(p);
    return LogOutcome::kDuplicate;
  }
  // Lost on the way: the contact may be in the log or not.
  if (ServerLost(p, status)) return BrokeOff(p, status);
  if (status != status::kOk) {  // e.g. a full disk: nothing is counted
    ReleaseLocks(p);
    UseColour(p, 3);
    ShowStorageError(p, status);
    return LogOutcome::kKept;
  }

  status = AppendLogText(p, line);
  if (status != status::kOk) return BrokeOff(p, status);

  p.stationCounters[b].qsos = Increment(p.stationCounters[b].qsos);
  p.allCounters[b].qsos = Increment(p.allCounters[b].qsos);

  const int16_t bit = int16_t(1 << b);
  if (p.maskCopy[n] & bit) {
    length = sizeof(WorkedGridRecord);
    UnlockRecords(p, p.gridFile, length, 0, status);
  } else {
    p.maskCopy[n] = int16_t(p.maskCopy[n] | bit);
    p.stationCounters[b].grids = Increment(p.stationCounters[b].grids);
    p.allCounters[b].grids = Increment(p.allCounters[b].grids);
    std::memcpy(p.gridFile.record.bandMasks, p.maskCopy.data(), sizeof p.gridFile.record.bandMasks);
    status = UpdateOrEnd(p, p.gridFile, sizeof(WorkedGridRecord),
                         GetText(q.stationGrid) + std::string(q.grid, 2));
    if (status != status::kOk) return BrokeOff(p, status);
    ShowMapPanel(p);
  }

  status = StoreScore(p, GetText(q.stationGrid), p.stationCounters);
  if (status == status::kOk) status = StoreScore(p, kAllKey, p.allCounters);
  if (status != status::kOk) return BrokeOff(p, status);
  length = sizeof(ScoreRecord);
  UnlockRecords(p, p.scoreFile, length, storeflag::kUnlockAll, status);
  return Finish(p, q, n, line);
}

}  // namespace kelvor
