/*
 * Fills a contact from the call history once its call is looked up: the grid goes into a blank
 * grid field, the text onto row 25. The caller's string carries the written text from one call to
 * the next, so it can be recognised and removed later.
 */
#include "screens/stations/history_fill.h"

#include <cstring>

#include "screens/stations/known_stations.h"
#include "screens/stations/partial_check.h"
#include "screens/ui/colour.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

void TakeHistory(Program& p, QsoRecord& entry, std::string& shown) {
  if (!KnownStationsOn(p)) return;
  ClearHistoryText(p, shown);
  const KnownStations& known = *p.options.knownStations;
  const std::string call = GetTrimmed(entry.call);
  const auto id = known.Find(call);
  if (!id) return;
  const std::string_view grid = known.GridOf(*id);
  if (!grid.empty() && GetTrimmed(entry.grid).empty())
    std::memcpy(entry.grid, grid.data(), sizeof entry.grid);
  const std::string_view text = known.TextOf(*id);
  if (text.empty()) return;
  // Cut to the row's 80 columns before it is kept, because ClearHistoryText compares the kept
  // string with the cells.
  shown = (call + ": " + std::string(text)).substr(0, 80);
  const KeptColour colour(p);
  UseColour(p, Colour::kPrompt);
  Blank(p, 25, 1, 80);
  WriteAt(p, 25, 1, shown);
}

void ClearHistoryText(Program& p, std::string& shown) {
  // Another message may have taken the row since.
  if (!shown.empty() && p.screen.cells.RowText(25, 1, int(shown.size())) == shown) {
    const KeptColour colour(p);
    UseColour(p, Colour::kPrompt);
    Blank(p, 25, 1, 80);
  }
  // Forgotten even when another message holds the row, so that message stays.
  shown.clear();
}

std::string HistoryLocator(const Program& p, const std::string& call) {
  if (!KnownStationsOn(p)) return {};
  const KnownStations& known = *p.options.knownStations;
  const auto id = known.Find(call);
  return id ? std::string(known.LocatorOf(*id)) : std::string();
}

}  // namespace kelvor
