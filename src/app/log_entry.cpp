#include "app/log_entry.h"

#include <utility>

#include "app/started_away.h"
#include "contest/core/program_exit.h"
#include "contest/logbook/logbook.h"
#include "contest/logbook/waiting_journal.h"
#include "screens/review/contact_form.h"
#include "screens/review/distance_table.h"
#include "screens/review/grid_map.h"
#include "screens/review/main_screen.h"
#include "screens/ui/alert.h"
#include "screens/ui/colour.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/log_report.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

// The screen after a contact went in: the score table, the map for a new
// square, the needs line, and a clear message panel.
void ShowLogged(Program& p, const QsoRecord& q, const ContactDetails& d, const LogReport& r) {
  if (r.newSquare) ShowMapPanel(p);
  TakeLoggedDistance(p, q, d);
  ShowScoreTable(p);
  UseColour(p, Colour::kValue);
  WriteAt(p, 22, 2, GetText(q.grid) + " needs: " + NeedsText(r.squareMask));
  p.form.lastGrid = GetText(q.grid);
  UseColour(p, Colour::kLabel);
  for (int row = 19; row <= 22; ++row) Blank(p, row, 42, 38);
}

// The server cannot be reached: the contact waits on this workstation,
// synced to its journal before the form goes on.
EntryOutcome KeepForServer(Program& p, const QsoRecord& entry, const ContactDetails& details) {
  QsoRecord same{};
  const int16_t status = KeepWaiting(p.logbook, entry, details, same);
  if (status == status::kDuplicateKey) {
    ShowDuplicateContact(p, same);
    ShowKeyBar(p, bar::kLogging);
    return EntryOutcome::kDuplicate;
  }
  if (status != status::kOk) Fail(error::kLogText, "waiting journal", p.ContestPath(".WAIT"));
  p.form.lastGrid = GetText(entry.grid);
  UseColour(p, Colour::kLabel);
  for (int row = 19; row <= 22; ++row) Blank(p, row, 42, 38);
  Blank(p, 22, 2, 38);  // the needs are the server's to tell
  UseColour(p, Colour::kValue);
  WriteAt(p, 19, 42, GetTrimmed(entry.call) + " kept on this workstation,");
  WriteAt(p, 20, 42, "to go in when the server is back.");
  MarkServerLost(p, true);
  return EntryOutcome::kWaiting;
}

}  // namespace

std::string NeedsText(int16_t mask) {
  constexpr int kNeedsBands = 7;  // A to F: 50 MHz to 2304 MHz
  std::string needs;
  for (int i = 0; i < kNeedsBands; ++i) needs += (mask & (1 << i)) ? ' ' : kBands[i].code;
  return needs;
}

EntryOutcome LogEntry(Program& p, const QsoRecord& entry, const ContactDetails& details) {
  // Behind contacts that wait, in their order.
  if (!p.logbook.waiting.empty() && p.files.records.Server())
    return KeepForServer(p, entry, details);
  p.outside.waitGivenUp = false;
  const LogReport r = LogContact(p.logbook, entry, details);
  switch (r.outcome) {
    case LogOutcome::kLogged:
      ShowLogged(p, entry, details, r);
      // The operator's own contact is in the copy before the next entry;
      // the others' news waits for an idle second.
      KeepCopy(p);
      KeepCopyNow(p);
      return EntryOutcome::kLogged;
    case LogOutcome::kDuplicate:
      ShowDuplicateContact(p, r.stored);
      ShowKeyBar(p, bar::kLogging);
      return EntryOutcome::kDuplicate;
    case LogOutcome::kRefused:  // the form lets none through
      Alert(p, Beep::kError);
      return EntryOutcome::kKept;
    case LogOutcome::kHeld:
    case LogOutcome::kFailed:
      break;
  }
  if (r.serverLost && !std::exchange(p.outside.waitGivenUp, false))
    return KeepForServer(p, entry, details);
  ShowLogFailure(p, r);
  return EntryOutcome::kKept;
}

}  // namespace kelvor
