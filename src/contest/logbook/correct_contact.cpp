// Correcting and deleting a logged contact. The log text is a journal:
// the old contact's line comes back with DEL, a correction's new contact
// follows with ADD. The lines are written before the log changes, so that
// a run ending in between leaves a journal that says what was meant.
#include <cstring>

#include "contest/core/contest_files.h"
#include "contest/core/log_text.h"
#include "contest/logbook/log_lines.h"
#include "contest/logbook/log_steps.h"
#include "contest/logbook/log_transaction.h"

namespace kelvor {

namespace {

bool Valid(const QsoRecord& q) { return BandIndex(q.band) >= 0 && SquareNumber(q) >= 0; }

// The contact exactly as the log holds it, and the log's block on it.
int16_t PositionOn(LogbookContext& book, const QsoRecord& q) {
  QsoRecord found{};
  int16_t status = FindContact(book, q, found);
  if (status == status::kOk && std::memcmp(&found, &q, sizeof q) != 0)
    status = status::kKeyNotFound;  // another workstation changed it meanwhile
  return status;
}

// Writes the journal lines, changes the log (replaces `old` by `now`, or
// deletes it), and counts: `old` out, `now` (if any) in.
LogReport Change(LogbookContext& book, const QsoRecord& old, const QsoRecord* now) {
  LogReport r;
  if (!Valid(old) || (now && !Valid(*now))) {
    r.outcome = LogOutcome::kRefused;
    return r;
  }
  int16_t status = ReadyToChange(book);
  if (status != status::kOk) return NotDone(book, status);
  const DigitalMode exact = now ? LoggedDigitalMode(book, old) : DigitalMode{};

  LogTransaction t(book);
  SquareMasks *oldMasks = nullptr, *newMasks = nullptr;
  std::vector<std::string> grids{WorkedGridKey(old)}, contacts{LogKey0(old)};
  if (now) {
    grids.push_back(WorkedGridKey(*now));
    contacts.push_back(LogKey0(*now));
  }
  status = t.Begin(GetText(old.stationGrid), grids, contacts);
  if (status == status::kOk) status = PositionOn(book, old);
  if (status != status::kOk) return NotDone(book, status);
  if (now && LogKey0(*now) != LogKey0(old) && FindContact(book, *now, r.stored) == status::kOk) {
    r.outcome = LogOutcome::kDuplicate;
    return r;
  }
  status = t.Masks(WorkedGridKey(old), oldMasks);
  if (status == status::kOk && now) status = t.Masks(WorkedGridKey(*now), newMasks);
  if (status != status::kOk) return NotDone(book, status);

  r.lines = {FormatLogLine(old, LineKind::kDelete)};
  if (now) r.lines.push_back(WithDigitalMode(FormatLogLine(*now), exact));
  status = AppendLogText(book, r.lines);
  if (status != status::kOk) return BrokeOff(book, status);
  status = PositionOn(book, old);
  if (status == status::kOk) status = now ? ReplaceLogRecord(book, *now) : DeleteLogRecord(book);
  if (status != status::kOk) return BrokeOff(book, status);

  UncountContact(t.station, t.all, *oldMasks, old, SquareStillWorked(book, old));
  if (now) {
    r.newSquare = CountContact(t.station, t.all, *newMasks, *now);
    r.squareMask = (*newMasks)[size_t(SquareNumber(*now))];
  }
  status = t.Commit();
  if (status != status::kOk) return BrokeOff(book, status);
  book.calls.Unlogged(old);
  if (now) book.calls.Logged(*now);
  return Done(book, r);
}

}  // namespace

LogReport CorrectContact(LogbookContext& book, const QsoRecord& old, const QsoRecord& now) {
  QsoRecord kept = now;
  std::memcpy(kept.stationGrid, old.stationGrid, sizeof kept.stationGrid);
  std::memcpy(kept.stationState, old.stationState, sizeof kept.stationState);
  return Change(book, old, &kept);
}

LogReport DeleteContact(LogbookContext& book, const QsoRecord& q) {
  return Change(book, q, nullptr);
}

}  // namespace kelvor
