// Correcting and deleting a logged contact. The log text is a journal:
// the old contact's line comes back with DEL, a correction's new contact
// follows with ADD. The lines are written before the log changes, so that
// a run ending in between leaves a journal that says what was meant.
#include <cstring>

#include "contest/core/contest_files.h"
#include "contest/core/log_text.h"
#include "contest/logbook/details_steps.h"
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

// What a corrected contact keeps of the details `old` had: all of them,
// but the seconds of a minute it no longer has.
ContactDetails Kept(const QsoRecord& old, const QsoRecord& now, ContactDetails d) {
  if (old.date != now.date || old.time != now.time) d.seconds = -1;
  return d;
}

// Writes the journal lines, changes the log (replaces `old` by `now`, or
// deletes it), and counts: `old` out, `now` (if any) in.
LogReport Change(LogbookContext& book, const QsoRecord& old, const QsoRecord* now,
                 const ContactDetails* given) {
  LogReport r;
  if (!Valid(old) || (now && !Valid(*now))) {
    r.outcome = LogOutcome::kRefused;
    return r;
  }
  int16_t status = ReadyToChange(book);
  if (status != status::kOk) return NotDone(book, status);
  LogTransaction t(book);
  SquareMasks *oldMasks = nullptr, *newMasks = nullptr;
  std::vector<std::string> grids{WorkedGridKey(old)}, contacts{LogKey0(old)};
  if (now) {
    grids.push_back(WorkedGridKey(*now));
    contacts.push_back(LogKey0(*now));
  }
  status = t.Begin(GetText(old.stationGrid), grids, contacts, contacts);
  if (status == status::kOk) status = PositionOn(book, old);
  if (status != status::kOk) return NotDone(book, status);
  // The old contact's row, read once: its details kept, the row moved.
  std::string oldText;
  status = ReadDetailsText(book, old, oldText);
  if (status != status::kOk) return NotDone(book, status);
  ContactDetails details;
  if (now && given) {
    details = *given;
  } else if (now) {
    details = Kept(old, *now, DetailsOf(book, old, oldText));
  }
  if (now && LogKey0(*now) != LogKey0(old) && FindContact(book, *now, r.stored) == status::kOk) {
    r.outcome = LogOutcome::kDuplicate;
    return r;
  }
  status = t.Masks(WorkedGridKey(old), oldMasks);
  if (status == status::kOk && now) status = t.Masks(WorkedGridKey(*now), newMasks);
  if (status != status::kOk) return NotDone(book, status);

  r.lines = {FormatLogLine(old, LineKind::kDelete)};
  if (now) r.lines.push_back(LineWithDetails(FormatLogLine(*now), details));
  status = AppendLogText(book, r.lines);
  if (status != status::kOk) return BrokeOff(book, status);
  status = PositionOn(book, old);
  if (status == status::kOk) status = now ? ReplaceLogRecord(book, *now) : DeleteLogRecord(book);
  if (status != status::kOk) return BrokeOff(book, status);
  const bool stillWorked = SquareStillWorked(book, old);
  // The details follow the record: a run that ends before they do leaves
  // the journal's line, which the start-up's mend takes them from.
  status = MoveDetails(book, old, oldText, now,
                       now ? DetailsTail(FormatLogLine(*now), details) : std::string());
  if (status != status::kOk) return BrokeOff(book, status);

  UncountContact(t.station, t.all, *oldMasks, old, stillWorked);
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

LogReport CorrectContact(LogbookContext& book, const QsoRecord& old, const QsoRecord& now,
                         const ContactDetails* details) {
  QsoRecord kept = now;
  std::memcpy(kept.stationGrid, old.stationGrid, sizeof kept.stationGrid);
  std::memcpy(kept.stationState, old.stationState, sizeof kept.stationState);
  return Change(book, old, &kept, details);
}

LogReport DeleteContact(LogbookContext& book, const QsoRecord& q) {
  return Change(book, q, nullptr, nullptr);
}

}  // namespace kelvor
