// The search after the call: key 1 orders the log by station grid, call,
// band and grid, so both questions are one greater-or-equal read each.
#include "app/duplicate_search.h"

#include <cstring>

#include "app/started_away.h"
#include "contest/core/calendar.h"
#include "contest/core/wrappers.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/storage_message.h"

namespace kelvor {

namespace {

bool Same(const char* a, const char* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// The leading bytes of key 1 that the two searches hold the contact to:
// its station grid and call, then also its band.
constexpr size_t kStationAndCall = sizeof QsoRecord::stationGrid + sizeof QsoRecord::call;
constexpr size_t kStationCallAndBand = kStationAndCall + sizeof QsoRecord::band;

// The first contact at or after the partial key (the leading `used` bytes
// of key 1, blanks after them): 0, 9 when there is none, or the failure.
int16_t FirstFrom(Program& p, const QsoRecord& entry, size_t used) {
  std::string key = LogKey1(entry);
  key.replace(used, key.size() - used, key.size() - used, ' ');
  return p.files.logFile.Get(p, op::kGetGreaterOrEqual, key, logkey::kCall);
}

bool Failed(int16_t status) {
  return status != status::kOk && status != status::kEndOfFile && status != status::kKeyNotFound;
}

// The operator logs on without the check (and without the earlier grid),
// and is told so on row 24.
void NoteNotChecked(Program& p, int16_t status) {
  const bool lost = status == status::kNotLoaded && p.files.records.Server();
  p.form.keyBarNote = "Not checked for duplicates or an earlier grid: " +
                      (lost ? std::string("server not reachable.") : StorageMessage(status));
}

std::string WorkedLine(const QsoRecord& entry, const QsoRecord& found) {
  return GetTrimmed(entry.call) + " worked on " + FormatDateTime(found.date, "/", datetime::kDay) +
         " at " + FormatDateTime(found.time, ":", datetime::kHhmm) + " in grid " +
         GetText(found.grid) + ".";
}

void AskPossibleDuplicate(Program& p, const std::string& line1) {
  UseColour(p, Colour::kPrompt);
  int16_t answer = 0;
  AskKey(p, line1, "Possible duplicate, press  " + kEnterSymbol + " ENTER  to continue. ", "", "",
         answer);
  UseColour(p, Colour::kPrevious);
  ShowKeyBar(p, bar::kLogging);
}

// The server away: the search runs on what this workstation knows, the
// contacts waiting here and the log's keys as the last news left them,
// and row 24 says that the others' latest are not among them.
// `inCopy`: the log is the copy this workstation kept, which the search
// reads after the waiting contacts.
bool SearchWhileApart(Program& p, QsoRecord& entry, bool inCopy = false) {
  p.form.keyBarNote =
      "Checked on this workstation only: the others' latest contacts are not known.";
  const WaitingContact* sameBand = nullptr;
  const WaitingContact* earlier = nullptr;
  for (const WaitingContact& w : p.logbook.waiting) {
    if (!Same(w.contact.stationGrid, entry.stationGrid, 4) || !Same(w.contact.call, entry.call, 10))
      continue;
    earlier = &w;
    if (w.contact.band == entry.band) sameBand = &w;
  }
  if (sameBand) {
    AskPossibleDuplicate(p, WorkedLine(entry, sameBand->contact));
    return true;
  }
  if (inCopy) return false;
  if (p.logbook.calls.KeepsKeys() &&
      p.logbook.calls.Worked(LogKey1(entry).substr(0, kStationCallAndBand))) {
    AskPossibleDuplicate(p, GetTrimmed(entry.call) + " worked on this band before.");
    return true;
  }
  if (earlier && GetTrimmed(entry.grid).empty())
    std::memcpy(entry.grid, earlier->contact.grid, sizeof entry.grid);
  return true;
}

}  // namespace

void SearchEarlierContacts(Program& p, QsoRecord& entry) {
  const QsoRecord& found = p.files.logFile.Record();

  const int16_t first = FirstFrom(p, entry, kStationCallAndBand);
  if (first == status::kNotLoaded && p.files.records.Server()) {
    SearchWhileApart(p, entry);
    return;
  }
  if (OnKeptCopy(p) && SearchWhileApart(p, entry, true)) return;
  if (Failed(first)) {
    NoteNotChecked(p, first);
    return;
  }
  if (first == status::kOk && Same(found.stationGrid, entry.stationGrid, 4) &&
      Same(found.call, entry.call, 10) && found.band == entry.band) {
    AskPossibleDuplicate(p, WorkedLine(entry, found));
    return;
  }
  const int16_t earlier = FirstFrom(p, entry, kStationAndCall);
  if (Failed(earlier)) {
    NoteNotChecked(p, earlier);
  } else if (earlier == status::kOk && Same(found.stationGrid, entry.stationGrid, 4) &&
             Same(found.call, entry.call, 10) && GetTrimmed(entry.grid).empty()) {
    std::memcpy(entry.grid, found.grid, sizeof found.grid);
  }
}

bool WorkedOnBand(Program& p, const QsoRecord& entry) {
  const std::string key = LogKey1(entry).substr(0, kStationCallAndBand);
  if (p.logbook.calls.KeepsKeys()) return p.logbook.calls.Worked(key);
  if (p.files.records.Server()) return false;
  if (FirstFrom(p, entry, kStationCallAndBand) != status::kOk) return false;
  const QsoRecord& found = p.files.logFile.Record();
  return LogKey1(found).substr(0, kStationCallAndBand) == key;
}

}  // namespace kelvor
