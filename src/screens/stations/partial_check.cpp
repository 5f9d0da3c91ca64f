/*
 * Finds the calls that contain what is typed, from the loaded lists and from the log, and shows
 * them in a borrowed panel with grid, text and a mark for those worked. The log's calls are taken
 * from the keys of its file. Where those keys are kept in memory the mark is answered from them,
 * otherwise by a read of the log for each call shown.
 */
#include "screens/stations/partial_check.h"

#include <algorithm>

#include "contest/core/log_reads.h"
#include "contest/core/wrappers.h"
#include "screens/review/give_back_panel.h"
#include "screens/stations/known_stations.h"
#include "screens/ui/colour.h"
#include "screens/ui/panel.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

bool KnownStationsOn(const Program& p) { return p.options.knownStations != nullptr; }

std::vector<std::string> CallsContaining(const Program& p, std::string_view piece, size_t limit) {
  std::vector<std::string> found;
  if (!KnownStationsOn(p)) return found;
  const CallIndex& lists = p.options.knownStations->calls();
  std::vector<uint32_t> ids;
  // Both sources are asked for the full limit, since either alone may have to fill the result.
  lists.Containing(piece, limit, ids);
  std::vector<std::string> logged;
  p.logbook.calls.Containing(piece, limit, logged);
  // Two runs in byte order; a call of both is shown once.
  size_t i = 0, j = 0;
  while (found.size() < limit && (i < ids.size() || j < logged.size())) {
    const std::string_view listed = i < ids.size() ? lists.Call(ids[i]) : std::string_view();
    // Listed K1AB, K1CD and logged K1AB, K1XY: the equal pair moves both indexes and adds K1AB
    // once, then K1CD is the smaller, and K1XY follows from the other branch. The exhausted log is
    // tested first, so logged[j] is not read past its end.
    if (j == logged.size() || (i < ids.size() && listed <= logged[j])) {
      if (j < logged.size() && listed == logged[j]) ++j;
      found.emplace_back(listed);
      ++i;
    } else {
      found.push_back(logged[j++]);
    }
  }
  return found;
}

int16_t CollectLoggedCalls(Program& p) {
  std::vector<std::string> keys1;
  const int16_t status = p.files.logFile.AllKeys(p, logkey::kCall, keys1);
  if (status != status::kOk) return status;
  // Key 1 begins with the station grid and the call.
  std::vector<std::string> calls;
  for (const std::string& k : keys1) calls.push_back(TrimRight(k.substr(4, 10)));
  // Taken only when calls is complete, as a growing vector would move the strings the views point
  // to.
  std::vector<std::string_view> views(calls.begin(), calls.end());
  p.logbook.calls.Start(views);
  // Over a network the marks are kept here, in step by the other
  // workstations' news; local files are read as they are.
  if (p.files.records.Server()) p.logbook.calls.KeepKeys(keys1);
  return status::kOk;
}

bool PartialCheckPanel::Worked(const std::string& call) {
  // The duplicate search's question: this station grid, call and band.
  const QsoRecord& e = p_.form.entry;
  const std::string wanted = std::string(e.stationGrid, 4) + Padded(call, 10) + e.band;
  if (p_.logbook.calls.KeepsKeys()) return p_.logbook.calls.Worked(wanted);
  std::string key = wanted + "    ";
  // Greater-or-equal gives the next record when there is no match, so success alone proves nothing
  // and the record's own fields are compared below.
  if (ReadLog(p_, op::kGetGreaterOrEqual, key, logkey::kCall) != status::kOk) return false;
  const QsoRecord& found = p_.files.logFile.Record();
  return std::string(found.stationGrid, 4) + std::string(found.call, 10) + found.band == wanted;
}

void PartialCheckPanel::Show(const std::string& typed) {
  if (!KnownStationsOn(p_)) return;
  if (typed.size() < 2) return GiveBack();
  // The heading is drawn only on borrowing; later keys rewrite just the lines under it.
  if (!borrowed_) {
    BlankPanel(p_);
    borrowed_ = true;
    UseColour(p_, Colour::kLabel);
    WriteAt(p_, 3, 42, " " + Padded("Call", 11) + Padded("Grid", 5) + Padded("Text", 12) +
                           "* worked ");
  }
  const KnownStations& known = *p_.options.knownStations;
  const std::vector<std::string> calls = CallsContaining(p_, typed, kLines);
  UseColour(p_, Colour::kValue);
  for (size_t i = 0; i < kLines; ++i) {
    std::string line;
    if (i < calls.size()) {
      const std::string& call = calls[i];
      std::string_view grid, text;
      // A call known only from the log has no id here and shows a blank grid and text.
      if (auto id = known.Find(call)) {
        grid = known.GridOf(*id);
        text = known.TextOf(*id);
      }
      line = " " + Padded(call, 10) + (Worked(call) ? "*" : " ") + Padded(std::string(grid), 4) +
             " " + Padded(std::string(text), 20);
    } else if (i == 0) {
      line = " <NO KNOWN CALL>";
    }
    // All twelve rows are written at full width each time, so a shorter result wipes out the
    // longer one before it.
    WriteAt(p_, 4 + int(i), 42, Padded(line, 38));
  }
}

void PartialCheckPanel::GiveBack() {
  if (!borrowed_) return;
  borrowed_ = false;
  GiveBackPanel(p_);
}

}  // namespace kelvor
