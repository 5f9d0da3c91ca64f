// Logging one contact. The log file holds the contacts; the score and
// worked-grid records are counted from it, and the log text file has a
// line for each. The locks are taken before anything is written, and a
// contact the storage cannot count is never stored.
#include <cstring>
#include <vector>

#include "contest/core/contest_files.h"
#include "contest/core/wrappers.h"
#include "contest/logbook/details_steps.h"
#include "contest/logbook/log_lines.h"
#include "contest/logbook/log_steps.h"
#include "contest/logbook/log_transaction.h"

namespace kelvor {

namespace {

// The masks of the contact's square as the worked-grid file holds them.
int16_t StoredMask(LogbookContext& book, const QsoRecord& q) {
  std::string key = WorkedGridKey(q);
  int16_t length = sizeof(WorkedGridRecord);
  const int16_t status =
      RecordOp(book.records, book.files.grids, op::kGetEqual, length, key, 0, 0);
  return status == status::kOk ? book.files.grids.record.bandMasks[SquareNumber(q)] : 0;
}

// Another contact of the log has the key: nothing changed.
LogReport Duplicate(LogbookContext& book, LogTransaction& t, const QsoRecord& q) {
  t.Release();
  LogReport r;
  r.outcome = LogOutcome::kDuplicate;
  [[maybe_unused]] const int16_t found = FindContact(book, q, r.stored);
  return r;
}

}  // namespace

LogReport LogContact(LogbookContext& book, const QsoRecord& q, const ContactDetails& details) {
  LogReport r;
  if (BandIndex(q.band) < 0 || SquareNumber(q) < 0) {
    r.outcome = LogOutcome::kRefused;
    return r;
  }
  const std::string plain = FormatLogLine(q);
  const std::string line = LineWithDetails(plain, details);
  const bool retry = book.files.brokeOff;
  int16_t status = ReadyToChange(book);
  if (status != status::kOk) return NotDone(book, status);
  QsoRecord stored{};
  if (retry && FindContact(book, q, stored) == status::kOk &&
      std::memcmp(&stored, &q, sizeof q) == 0) {
    // An earlier try that broke off stored it, and the repair has counted it.
    r.lines = {line};
    r.newSquare = true;
    r.squareMask = StoredMask(book, q);
    r.foundLogged = true;
    book.calls.Logged(q);
    return Done(book, r);
  }

  const std::string tail = DetailsTail(plain, details);
  LogTransaction t(book);
  SquareMasks* masks = nullptr;
  // A contact with details is looked up first (in the same batch of reads
  // on a server): its row must not go in for a contact of the log.
  const std::vector<std::string> lookUp =
      tail.empty() ? std::vector<std::string>{} : std::vector<std::string>{LogKey0(q)};
  status = t.Begin(GetText(q.stationGrid), {WorkedGridKey(q)}, lookUp);
  if (status == status::kOk) status = t.Masks(WorkedGridKey(q), masks);
  if (status != status::kOk) return NotDone(book, status);  // e.g. held by another workstation

  // The details go in before the record: a run that ends after the record
  // leaves a contact whose line the start-up writes from its record and
  // them (one that ends before it leaves a row no contact has, which the
  // next contact of its key replaces).
  if (!tail.empty()) {
    status = FindContact(book, q, r.stored);
    if (status == status::kOk) return Duplicate(book, t, q);
    // On a server the change is one transaction, so no row is left
    // without its contact: a new one goes straight in.
    if (status == status::kKeyNotFound)
      status = book.records.Server() ? InsertDetailsText(book, q, tail)
                                     : PutDetailsText(book, q, tail);
    if (ServerLost(book, status)) return BrokeOff(book, status);
    if (status != status::kOk) return NotDone(book, status);
  }
  status = InsertLogRecord(book, q);
  if (status == status::kDuplicateKey) return Duplicate(book, t, q);
  // Lost on the way: the contact may be in the log or not.
  if (ServerLost(book, status)) return BrokeOff(book, status);
  if (status != status::kOk) return NotDone(book, status);  // e.g. a full disk: nothing is counted
  // A row an earlier run left for this key, with no contact of it.
  // (On a server the whole change is one transaction: none is left.)
  if (tail.empty() && !book.records.Server()) status = PutDetailsText(book, q, "");
  if (status != status::kOk) return BrokeOff(book, status);

  status = AppendLogText(book, line);
  if (status != status::kOk) return BrokeOff(book, status);
  r.lines = {line};
  r.newSquare = CountContact(t.station, t.all, *masks, q);
  r.squareMask = (*masks)[size_t(SquareNumber(q))];
  status = t.Commit();
  // On a server the insert's answer may come only with the commit, which
  // then changed nothing.
  if (status == status::kDuplicateKey && book.records.Server()) return Duplicate(book, t, q);
  if (status != status::kOk) return BrokeOff(book, status);
  book.calls.Logged(q);
  return Done(book, r);
}

}  // namespace kelvor
