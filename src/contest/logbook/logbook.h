// The contest-log service: the one way contacts go into and out of the
// log, below every screen. Each operation is one transaction under the ALL
// record's lock (log_transaction.h): the log record, the score and
// worked-grid records by the counting rule, the log text line(s), the
// printer and backup copies of them; on a shared contest the other
// workstations hear of it with the commit. Nothing here draws or asks: the
// caller shows the outcome (screens/ui/log_report.h for a failure). The
// operations run on the service's part of the run (Program::logbook).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contest/core/contact_details.h"
#include "contest/core/logbook_context.h"

namespace kelvor {

enum class LogOutcome {
  kLogged,     // done: in the log, counted, its line written
  kDuplicate,  // another contact of the log has its key: nothing changed
  kRefused,    // not a contact the log can hold (no band, no grid square)
  kHeld,       // a record is held by another workstation: nothing changed
  kFailed,     // the storage failed: see status and the flags
};

struct [[nodiscard]] LogReport {
  LogOutcome outcome = LogOutcome::kFailed;
  // The storage status of kHeld and kFailed.
  int16_t status = 0;
  // kFailed with the server lost on the way: the change may have been
  // made or not. The next operation puts the counts right from the log
  // first; a contact logged again is then found there.
  bool serverLost = false;
  // kFailed after the log was changed, with a count that could not be
  // stored (the counts are put right from the log before the next change,
  // and by the next start).
  bool countsLost = false;
  // kLogged: the contact is a new multiplier (the map changes), and its
  // square's band mask from its station grid now (the needs line).
  bool newSquare = false;
  int16_t squareMask = 0;
  // kLogged: an earlier try that broke off had stored it already; it is
  // counted once, and this changed nothing.
  bool foundLogged = false;
  // kDuplicate: the contact the log holds under that key.
  QsoRecord stored{};
  // The log text lines written (and copied to the printer and backup).
  std::vector<std::string> lines;
};

// Logs a contact with what else is known of it: a DIG contact's exact
// mode and the details ride on its log text line and stand in the details
// file beside its record.
[[nodiscard]] LogReport LogContact(LogbookContext& book, const QsoRecord& q,
                                   const ContactDetails& details = {});
// Replaces a logged contact (`old`, exactly as the log holds it) by `now`.
// A contact keeps the station grid and state it was logged from, a DIG
// contact its exact mode, and every contact the details it had (its
// seconds only while its date and minute stay) unless `details` gives new
// ones.
[[nodiscard]] LogReport CorrectContact(LogbookContext& book, const QsoRecord& old,
                                       const QsoRecord& now,
                                       const ContactDetails* details = nullptr);
// Takes a logged contact (exactly as the log holds it) out of the log.
[[nodiscard]] LogReport DeleteContact(LogbookContext& book, const QsoRecord& q);

}  // namespace kelvor
