// Logging one contact. The log file holds the contacts; the score and
// worked-grid records are counted from it, and the log text file has a
// line for each. The locks are taken before anything is written, and a
// contact the storage cannot count is never stored.
#include <cstring>

#include "contest/core/contest_files.h"
#include "contest/core/log_text.h"
#include "contest/core/wrappers.h"
#include "contest/logbook/log_steps.h"
#include "contest/logbook/log_transaction.h"

namespace kelvor {

namespace {

// The masks of the contact's square as the worked-grid file holds them.
int16_t StoredMask(Program& p, const QsoRecord& q) {
  std::string key = WorkedGridKey(q);
  int16_t length = sizeof(WorkedGridRecord), status = 0;
  status = RecordOp(p, p.logbook.grids, op::kGetEqual, length, key, 0, 0);
  return status == status::kOk ? p.logbook.grids.record.bandMasks[SquareNumber(q)] : 0;
}

}  // namespace

LogReport LogContact(Program& p, const QsoRecord& q, const DigitalMode& exact) {
  LogReport r;
  if (BandIndex(q.band) < 0 || SquareNumber(q) < 0) {
    r.outcome = LogOutcome::kRefused;
    return r;
  }
  const std::string line = WithDigitalMode(FormatLogLine(q), exact);
  const bool retry = p.logbook.brokeOff;
  int16_t status = ReadyToChange(p);
  if (status != status::kOk) return NotDone(p, status);
  QsoRecord stored{};
  if (retry && FindContact(p, q, stored) == status::kOk && std::memcmp(&stored, &q, sizeof q) == 0) {
    // An earlier try that broke off stored it, and the repair has counted it.
    r.lines = {line};
    r.newSquare = true;
    r.squareMask = StoredMask(p, q);
    p.loggedCalls.Add(GetTrimmed(q.call));
    return Done(p, r);
  }

  LogTransaction t(p);
  SquareMasks* masks = nullptr;
  status = t.Begin(GetText(q.stationGrid));
  if (status == status::kOk) status = t.Masks(WorkedGridKey(q), masks);
  if (status != status::kOk) return NotDone(p, status);  // e.g. held by another workstation

  std::string key = LogKey0(q);
  int16_t length = sizeof(QsoRecord);
  p.logbook.log.record = q;
  status = KeyOp(p.records, p.logbook.log, op::kInsert, length, key, 0);
  if (status == status::kDuplicateKey) {
    t.Release();
    r.outcome = LogOutcome::kDuplicate;
    FindContact(p, q, r.stored);
    return r;
  }
  // Lost on the way: the contact may be in the log or not.
  if (ServerLost(p, status)) return BrokeOff(p, status);
  if (status != status::kOk) return NotDone(p, status);  // e.g. a full disk: nothing is counted

  status = AppendLogText(p, line);
  if (status != status::kOk) return BrokeOff(p, status);
  r.lines = {line};
  r.newSquare = CountContact(t.station, t.all, *masks, q);
  r.squareMask = (*masks)[size_t(SquareNumber(q))];
  status = t.Commit();
  if (status != status::kOk) return BrokeOff(p, status);
  p.loggedCalls.Add(GetTrimmed(q.call));
  return Done(p, r);
}

}  // namespace kelvor
