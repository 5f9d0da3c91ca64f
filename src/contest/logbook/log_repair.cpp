// A missing score or worked-grid record and one of zeros mean the same:
// the service inserts the empty record before counting into it.
#include "contest/logbook/log_repair.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <vector>

#include "contest/core/contest_files.h"
#include "contest/core/log_journal.h"
#include "contest/core/log_text.h"
#include "contest/core/program_exit.h"
#include "contest/core/regular_file.h"
#include "contest/core/wrappers.h"
#include "contest/logbook/log_steps.h"
#include "contest/logbook/logbook_files.h"

namespace kelvor {

namespace {

// Visits every record of a keyed file in key 0 order. Returns 0 when all
// were read, else the failing status.
template <class R, class F>
int16_t ForEach(Program& p, KeyedFile<R>& file, size_t keyLength, F&& visit) {
  int16_t operation = op::kGetFirst;
  for (;;) {
    std::string key(keyLength, ' ');
    int16_t length = sizeof(R), status = 0;
    status = RecordOp(p, file, operation, length, key, 0, 0);
    if (status == status::kEndOfFile) return status::kOk;
    if (status != status::kOk) return status;
    visit(file.record);
    operation = op::kGetNext;
  }
}

template <class V>
bool Same(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class V>
bool IsZero(const V& v) {
  return Same(v, V{});
}

struct Stored {
  std::map<std::string, BandCounters> scores;
  std::map<std::string, SquareMasks> masks;
};

int16_t ReadStored(Program& p, Stored& out) {
  int16_t status = ForEach(p, p.logbook.score, 4, [&](const ScoreRecord& r) {
    BandCounters c;
    std::memcpy(c.data(), r.counters, sizeof r.counters);
    out.scores[GetText(r.key)] = c;
  });
  if (status != status::kOk) return status;
  return ForEach(p, p.logbook.grids, 6, [&](const WorkedGridRecord& r) {
    SquareMasks m;
    std::memcpy(m.data(), r.bandMasks, sizeof r.bandMasks);
    out.masks[GetText(r.stationGrid) + GetText(r.field)] = m;
  });
}

template <class K, class V>
std::set<K> Keys(const std::map<K, V>& a, const std::map<K, V>& b) {
  std::set<K> keys;
  for (const auto& [k, v] : a) keys.insert(k);
  for (const auto& [k, v] : b) keys.insert(k);
  return keys;
}

template <class V>
V ValueOr0(const std::map<std::string, V>& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? V{} : it->second;
}

bool InStep(const DerivedCounts& want, const Stored& have) {
  for (const std::string& k : Keys(want.scores, have.scores))
    if (!Same(ValueOr0(want.scores, k), ValueOr0(have.scores, k))) return false;
  for (const std::string& k : Keys(want.masks, have.masks))
    if (!Same(ValueOr0(want.masks, k), ValueOr0(have.masks, k))) return false;
  return true;
}

// Puts the wanted value into the record with `key` (`fill` writes it into
// the buffer): updated where the record exists, inserted where it does not
// and the value is not all zeros.
template <class R, class Fill>
int16_t Put(Program& p, KeyedFile<R>& file, const std::string& key, bool exists, bool zero,
            Fill fill) {
  std::string k = key;
  int16_t length = sizeof(R), status = 0;
  if (exists) {
    status = RecordOp(p, file, op::kGetEqual, length, k, 0, 0);
    if (status != status::kOk) return status;
    fill(file.record);
    status = KeyOp(p.records, file, op::kUpdate, length, k, 0);
    return status;
  }
  if (zero) return status::kOk;
  file.record = R{};
  fill(file.record);
  status = KeyOp(p.records, file, op::kInsert, length, k, 0);
  return status;
}

int16_t Recount(Program& p, const DerivedCounts& want, const Stored& have) {
  for (const std::string& k : Keys(want.scores, have.scores)) {
    const BandCounters w = ValueOr0(want.scores, k);
    const bool exists = have.scores.count(k) > 0;
    if (exists && Same(w, have.scores.at(k))) continue;
    int16_t status = Put(p, p.logbook.score, k, exists, IsZero(w), [&](ScoreRecord& r) {
      SetText(r.key, k);
      std::memcpy(r.counters, w.data(), sizeof r.counters);
    });
    if (status != status::kOk) return status;
  }
  for (const std::string& k : Keys(want.masks, have.masks)) {
    const SquareMasks w = ValueOr0(want.masks, k);
    const bool exists = have.masks.count(k) > 0;
    if (exists && Same(w, have.masks.at(k))) continue;
    int16_t status = Put(p, p.logbook.grids, k, exists, IsZero(w), [&](WorkedGridRecord& r) {
      SetText(r.stationGrid, k.substr(0, 4));
      SetText(r.field, k.substr(4, 2));
      std::memcpy(r.bandMasks, w.data(), sizeof r.bandMasks);
    });
    if (status != status::kOk) return status;
  }
  return status::kOk;
}

// The log text as it is now: its complete lines in order without their
// CR LF, and for a local file whether its last line lacks its end (power
// lost or the disk full in the middle of a line: the next contact's line
// would be glued to it). A local file that is there but cannot be read
// ends in the error trap; on a server, 0 or the server's status.
struct LogTextNow {
  std::vector<std::string> lines;
  bool torn = false;
  std::string bytes;  // the local file as read
};

int16_t ReadLogTextNow(Program& p, LogTextNow& out) {
  out = {};
  if (p.records.Server()) return ReadLogText(p, out.lines);
  const std::filesystem::path path = p.ContestPath(".DT5");
  if (!ReadRegularFile(path, out.bytes) && std::filesystem::exists(path))
    Fail(error::kLogText, "log text file unreadable", path);
  out.lines = SplitLogText(out.bytes, &out.torn);
  return status::kOk;
}

void EndTornLine(Program& p, const std::string& text) {
  const std::filesystem::path path = p.ContestPath(".DT5");
  const std::string end = text.back() == '\r' ? "\n" : "\r\n";
  int fd = OpenRegularFile(path, O_WRONLY | O_APPEND);
  bool ok = fd >= 0 && write(fd, end.data(), end.size()) == ssize_t(end.size()) && fsync(fd) == 0;
  if (fd >= 0) ok = close(fd) == 0 && ok;
  if (!ok) Fail(error::kLogText, "append", path);
}

int16_t ReadLog(Program& p, std::vector<QsoRecord>& out) {
  return ForEach(p, p.logbook.log, 19, [&](const QsoRecord& q) { out.push_back(q); });
}

// Makes in the log a change its lines are already written for; `log`
// follows.
int16_t Finish(Program& p, const UnfinishedChange& c, std::vector<QsoRecord>& log) {
  QsoRecord found{};
  int16_t status = FindContact(p, c.old, found);
  if (status == status::kOk) status = c.correction ? ReplaceLogRecord(p, c.now) : DeleteLogRecord(p);
  if (status != status::kOk) return status;
  std::erase_if(log, [&](const QsoRecord& q) { return Same(q, c.old); });
  if (c.correction) log.push_back(c.now);
  return status::kOk;
}

}  // namespace

int16_t CountLog(Program& p, DerivedCounts& out) {
  int16_t status = OpenLogbookFiles(p);
  if (status != status::kOk) return status;
  return ForEach(p, p.logbook.log, 19, [&](const QsoRecord& q) { CountContact(out, q); });
}

int16_t CompareWithLog(Program& p, bool mend, LogFindings& found) {
  found = {};
  std::vector<QsoRecord> log;
  LogTextNow text;
  // The text first: every line in it is then of a change that has gone
  // into the log or is going in (a contact is in the log before its line;
  // a correction's lines come before the log changes), so a look without
  // the lock never takes a contact logged meanwhile for one the log lost.
  // Never recount from a log that could not be read to its end.
  int16_t status = OpenLogbookFiles(p);
  if (status == status::kOk) status = ReadLogTextNow(p, text);
  if (status == status::kOk) status = ReadLog(p, log);
  if (status != status::kOk) return status;
  const JournalAgainstLog against = CompareJournal(ReadJournal(text.lines), log, text.torn);
  found.lost = int(against.lost.size());
  found.unfinished = int(against.unfinished.size());
  found.lines = !against.withoutLine.empty();
  found.torn = text.torn;
  // Contacts the log has lost: counting what is left would make the loss
  // look in order. Nothing is mended; the log must be rebuilt.
  if (found.lost > 0) return status::kOk;
  if (mend)
    for (const UnfinishedChange& c : against.unfinished)
      if (status = Finish(p, c, log); status != status::kOk) return status;

  DerivedCounts want;
  for (const QsoRecord& q : log) CountContact(want, q);
  Stored have;
  if (status = ReadStored(p, have); status != status::kOk) return status;
  found.counts = !InStep(want, have);
  if (mend && found.counts) status = Recount(p, want, have);
  // The cut-off line is ended first: the lines put back come after it.
  if (mend && found.torn && status == status::kOk) EndTornLine(p, text.bytes);
  for (const QsoRecord& q : against.withoutLine) {
    if (!mend || status != status::kOk) break;
    status = AppendLogText(p, FormatLogLine(q));
    if (status == status::kOk) ++found.added;
  }
  return status;
}

int16_t RecountFromLog(Program& p) {
  DerivedCounts want;
  Stored have;
  int16_t status = CountLog(p, want);
  if (status == status::kOk) status = ReadStored(p, have);
  if (status == status::kOk && !InStep(want, have)) status = Recount(p, want, have);
  return status;
}

int16_t LockAllRecord(Program& p, bool create) {
  int16_t status = OpenLogbookFiles(p);
  if (status != status::kOk) return status;
  KeyedFile<ScoreRecord>& score = p.logbook.score;
  std::string key = kAllKey;
  int16_t length = sizeof(ScoreRecord);
  status = RecordOp(p, score, op::kGetEqualMultiWaitLock, length, key, 0, 0);
  if (status != status::kKeyNotFound || !create) return status;
  score.record = ScoreRecord{};  // all zeros: the same as no record
  SetText(score.record.key, kAllKey);
  // 5: another was first; a failure shows in the locked read after it.
  [[maybe_unused]] const int16_t inserted = KeyOp(p.records, score, op::kInsert, length, key, 0);
  key = kAllKey;
  status = RecordOp(p, score, op::kGetEqualMultiWaitLock, length, key, 0, 0);
  return status;
}

void UnlockAllRecord(Program& p) {
  int16_t length = sizeof(ScoreRecord);
  [[maybe_unused]] const int16_t unlocked =
      UnlockRecords(p.records, p.logbook.score, length, storeflag::kUnlockAll);
}

int16_t CheckAndMend(Program& p, LogFindings& found) {
  if (p.logbook.inStepAtStart) {
    found = {};
    return status::kOk;
  }
  int16_t status = CompareWithLog(p, false, found);
  if (status == status::kOk && !found.Any()) return status;
  status = LockAllRecord(p);
  if (status == status::kRecordLocked) {
    found = {};
    return status;
  }
  if (status == status::kOk) status = CompareWithLog(p, true, found);
  UnlockAllRecord(p);
  return status;
}

int16_t FirstLook(Program& p, LogFindings& found) {
  int16_t status = CompareWithLog(p, false, found);
  // A walk of the log is no snapshot: a correction another workstation
  // makes meanwhile may slip past it. A loss is looked at again with the
  // changes held off (without making an ALL record there is none of).
  if (status == status::kOk && found.lost > 0 && LockAllRecord(p, false) == status::kOk) {
    status = CompareWithLog(p, false, found);
    UnlockAllRecord(p);
  }
  p.logbook.inStepAtStart = status == status::kOk && !found.Any();
  CloseLogbookFiles(p);
  return status;
}

int16_t RepairScoreFiles(Program& p) {
  LogFindings found;
  int16_t status = LockAllRecord(p);
  if (status == status::kOk) status = CompareWithLog(p, true, found);
  UnlockAllRecord(p);
  return status;
}

}  // namespace kelvor
