// A missing score or worked-grid record and one of zeros mean the same:
// the service inserts the empty record before counting into it.
#include "contest/logbook/log_repair.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "base/storage/contest_server.h"
#include "contest/core/contest_files.h"
#include "contest/core/log_journal.h"
#include "contest/core/log_text.h"
#include "contest/core/regular_file.h"
#include "contest/core/wrappers.h"
#include "contest/logbook/count_records.h"
#include "contest/logbook/details_steps.h"
#include "contest/logbook/log_lines.h"
#include "contest/logbook/log_steps.h"
#include "contest/logbook/logbook_files.h"

namespace kelvor {

namespace {

// Visits every record of a keyed file in key 0 order. Returns 0 when all
// were read, else the failing status.
template <class R, class F>
int16_t ForEach(LogbookContext& book, KeyedFile<R>& file, F&& visit) {
  // One read of the whole file, not one per record: a server answers it in
  // one round trip, and the local store in one read transaction.
  std::vector<std::string> records;
  const int16_t status = book.records.AllRecords(file.position, 0, records);
  if (status != status::kOk) return status;
  for (const std::string& bytes : records) {
    R r{};
    std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
    visit(r);
  }
  return status::kOk;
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

int16_t ReadStored(LogbookContext& book, Stored& out) {
  int16_t status = ForEach(book, book.files.score, [&](const ScoreRecord& r) {
    BandCounters c;
    std::memcpy(c.data(), r.counters, sizeof r.counters);
    out.scores[GetText(r.key)] = c;
  });
  if (status != status::kOk) return status;
  return ForEach(book, book.files.grids, [&](const WorkedGridRecord& r) {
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

// Puts the wanted values into the records where they differ: updated
// where a record exists, inserted where it does not and the value is not
// all zeros.
template <class V, class Write>
int16_t PutWhereDifferent(const std::map<std::string, V>& want,
                          const std::map<std::string, V>& have, Write write) {
  for (const std::string& k : Keys(want, have)) {
    const V w = ValueOr0(want, k);
    const bool exists = have.count(k) > 0;
    if (exists ? Same(w, have.at(k)) : IsZero(w)) continue;
    if (int16_t status = write(k, w, exists); status != status::kOk) return status;
  }
  return status::kOk;
}

int16_t Recount(LogbookContext& book, const DerivedCounts& want, const Stored& have) {
  int16_t status = PutWhereDifferent(
      want.scores, have.scores, [&](const std::string& k, const BandCounters& w, bool exists) {
        return PutScore(book, k, w, exists);
      });
  if (status != status::kOk) return status;
  return PutWhereDifferent(want.masks, have.masks,
                           [&](const std::string& k, const SquareMasks& w, bool exists) {
                             return PutMasks(book, k, w, exists);
                           });
}

// The log text as it is now: its complete lines in order without their
// CR LF, and for a local file whether its last line lacks its end (power
// lost or the disk full in the middle of a line: the next contact's line
// would be glued to it). A local file that is there but cannot be read
// gives status::kLogTextFailed; on a server, 0 or the server's status.
struct LogTextNow {
  std::vector<std::string> lines;
  bool torn = false;
  std::string bytes;  // the local file as read
};

int16_t ReadLogTextNow(LogbookContext& book, LogTextNow& out) {
  out = {};
  if (book.records.Server()) return ReadLogText(book, out.lines);
  const std::filesystem::path path = book.ContestPath(".DT5");
  if (!ReadRegularFile(path, out.bytes) && std::filesystem::exists(path))
    return status::kLogTextFailed;
  out.lines = SplitLogText(out.bytes, &out.torn);
  return status::kOk;
}

int16_t ReadLog(LogbookContext& book, std::vector<QsoRecord>& out) {
  return ForEach(book, book.files.log, [&](const QsoRecord& q) { out.push_back(q); });
}

// The text first: every line in it is then of a change that has gone
// into the log or is going in (a contact is in the log before its line;
// a correction's lines come before the log changes), so a look without
// the lock never takes a contact logged meanwhile for one the log lost.
int16_t ReadTextThenLog(LogbookContext& book, LogTextNow& text, std::vector<QsoRecord>& log) {
  const int16_t status = ReadLogTextNow(book, text);
  return status == status::kOk ? ReadLog(book, log) : status;
}

// Makes in the log a change its lines are already written for; `log`
// follows.
int16_t Finish(LogbookContext& book, const UnfinishedChange& c, std::vector<QsoRecord>& log) {
  QsoRecord found{};
  int16_t status = FindContact(book, c.old, found);
  if (status == status::kOk)
    status = c.correction ? ReplaceLogRecord(book, c.now) : DeleteLogRecord(book);
  // The details as the journal's line has them.
  if (status == status::kOk && (!c.correction || LogKey0(c.now) != LogKey0(c.old)))
    status = PutDetailsText(book, c.old, "");
  if (status == status::kOk && c.correction) status = PutDetailsText(book, c.now, c.nowTail);
  if (status != status::kOk) return status;
  std::erase_if(log, [&](const QsoRecord& q) { return Same(q, c.old); });
  if (c.correction) log.push_back(c.now);
  return status::kOk;
}

}  // namespace

int16_t CountLog(LogbookContext& book, DerivedCounts& out) {
  int16_t status = OpenLogbookFiles(book);
  if (status != status::kOk) return status;
  return ForEach(book, book.files.log, [&](const QsoRecord& q) { CountContact(out, q); });
}

int16_t CompareWithLog(LogbookContext& book, bool mend, LogFindings& found) {
  found = {};
  std::vector<QsoRecord> log;
  LogTextNow text;
  // Never recount from a log that could not be read to its end.
  int16_t status = OpenLogbookFiles(book);
  if (status == status::kOk) status = ReadTextThenLog(book, text, log);
  if (status != status::kOk) return status;
  const Journal journal = ReadJournal(text.lines);
  const JournalAgainstLog against = CompareJournal(journal, log, text.torn);
  found.badDetails = journal.badDetails;
  for (size_t i : journal.unreadable) found.unreadable.push_back(i + 1);
  for (size_t i : journal.repeated) found.repeated.push_back(i + 1);
  found.lost = int(against.lost.size());
  found.unfinished = int(against.unfinished.size());
  found.lines = !against.withoutLine.empty();
  found.torn = text.torn;
  // Contacts the log has lost: counting what is left would make the loss
  // look in order. Nothing is mended; the log must be rebuilt.
  if (found.lost > 0) return status::kOk;
  if (mend)
    for (const UnfinishedChange& c : against.unfinished)
      if (status = Finish(book, c, log); status != status::kOk) return status;

  DerivedCounts want;
  for (const QsoRecord& q : log) CountContact(want, q);
  Stored have;
  if (status = ReadStored(book, have); status != status::kOk) return status;
  found.counts = !InStep(want, have);
  if (mend && found.counts) status = Recount(book, want, have);
  // The cut-off line is ended first: the lines put back come after it.
  if (mend && found.torn && status == status::kOk) status = EndCutOffLine(book, text.bytes);
  for (const QsoRecord& q : against.withoutLine) {
    if (!mend || status != status::kOk) break;
    // The line as it was to be written: with the exact mode and details
    // that went into the details file with the record.
    std::string tail;
    status = ReadDetailsText(book, q, tail);
    if (status == status::kOk) status = AppendLogText(book, FormatLogLine(q) + tail);
    if (status == status::kOk) ++found.added;
  }
  return status;
}

int16_t LookAtLogAndText(LogbookContext& book, LogAndText& out) {
  out = {};
  LogTextNow text;
  int16_t status = OpenLogFileAlone(book);
  const bool noLog = status == status::kFileNotFound;  // holds no contact
  out.logOpened = status == status::kOk;
  if (noLog) status = ReadLogTextNow(book, text);
  else if (status == status::kOk) status = ReadTextThenLog(book, text, out.log);
  if (status != status::kOk) return status;
  out.lines = text.lines;
  out.lost = int(CompareJournal(ReadJournal(text.lines), out.log, text.torn).lost.size());
  return status;
}

int16_t RecountFromLog(LogbookContext& book) {
  DerivedCounts want;
  Stored have;
  int16_t status = CountLog(book, want);
  if (status == status::kOk) status = ReadStored(book, have);
  if (status == status::kOk && !InStep(want, have)) status = Recount(book, want, have);
  return status;
}

namespace {

// On a server the lock is the transaction's: a workstation stopped while
// it holds it keeps the others out only until the server ends the
// transaction.
int16_t LockedAllRead(LogbookContext& book) {
  if (ContestServer* server = book.records.Server()) {
    const int16_t begun = server->Begin();
    if (begun != status::kOk) return begun;
  }
  std::string key = kAllKey;
  int16_t length = sizeof(ScoreRecord);
  const int16_t status =
      RecordOp(book.records, book.files.score, op::kGetEqualMultiWaitLock, length, key, 0, 0);
  if (status != status::kOk && book.records.Server()) book.records.Server()->Rollback();
  return status;
}

}  // namespace

int16_t LockAllRecord(LogbookContext& book, bool create) {
  int16_t status = OpenLogbookFiles(book);
  if (status != status::kOk) return status;
  status = LockedAllRead(book);
  if (status != status::kKeyNotFound || !create) return status;
  // All zeros: the same as no record. 5: another was first; a failure
  // shows in the locked read after it.
  [[maybe_unused]] const int16_t inserted = PutScore(book, kAllKey, BandCounters{}, false);
  return LockedAllRead(book);
}

int16_t UnlockAllRecord(LogbookContext& book) {
  int16_t length = sizeof(ScoreRecord);
  [[maybe_unused]] const int16_t unlocked =
      UnlockRecords(book.records, book.files.score, length, storeflag::kUnlockAll);
  ContestServer* server = book.records.Server();
  return server ? server->Commit() : status::kOk;
}

int16_t CheckAndMend(LogbookContext& book, LogFindings& found) {
  if (book.files.inStepAtStart) {
    found = {};
    return status::kOk;
  }
  int16_t status = CompareWithLog(book, false, found);
  if (status == status::kOk && !found.Any()) return status;
  status = LockAllRecord(book);
  if (status == status::kRecordLocked) {
    found = {};
    return status;
  }
  if (status == status::kOk) status = CompareWithLog(book, true, found);
  const int16_t ended = UnlockAllRecord(book);
  return status == status::kOk ? ended : status;
}

int16_t FirstLook(LogbookContext& book, LogFindings& found) {
  int16_t status = CompareWithLog(book, false, found);
  // A walk of the log is no snapshot: a correction another workstation
  // makes meanwhile may slip past it. A loss is looked at again with the
  // changes held off (without making an ALL record there is none of).
  if (status == status::kOk && found.lost > 0 && LockAllRecord(book, false) == status::kOk) {
    status = CompareWithLog(book, false, found);
    const int16_t ended = UnlockAllRecord(book);
    if (status == status::kOk) status = ended;
  }
  book.files.inStepAtStart = status == status::kOk && !found.Any();
  CloseLogbookFiles(book);
  return status;
}

int16_t RepairScoreFiles(LogbookContext& book) {
  LogFindings found;
  int16_t status = LockAllRecord(book);
  if (status == status::kOk) status = CompareWithLog(book, true, found);
  const int16_t ended = UnlockAllRecord(book);
  return status == status::kOk ? ended : status;
}

}  // namespace kelvor
