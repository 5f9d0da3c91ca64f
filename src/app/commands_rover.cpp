// Alt-F2: a roving station moves to a new grid (and perhaps state). Its
// next contacts count for the new station grid and in the ALL totals.
#include "app/commands.h"
#include "app/dispatcher.h"
#include "app/startup.h"
#include "contest/core/config_file.h"
#include "screens/review/grid_map.h"
#include "screens/review/main_screen.h"
#include "screens/ui/alert.h"
#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/prompt_field.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {
// Upper case; letters and blank, with the digits (grid) or anything but a
// blank (state); function keys end the edit.
constexpr int16_t kGridFlags =
    field::kFunctionKeys | field::kUpper | field::kLetters | field::kInList;
constexpr int16_t kStateFlags =
    field::kFunctionKeys | field::kUpper | field::kLetters | field::kNotInList;
}  // namespace

void RoverChange(Program& p, int16_t& code) {
  std::string grid, state;
  // Under distance rules the new six-character locator.
  const bool locator = RulesOf(p.config).distanceScoring;
  for (;;) {
    ShowKeyBar(p, bar::kHelpOnly);
    if (locator)
      PromptField(p, "Enter new station locator: ", 6,
                  GetTrimmed(p.config.stationGrid) + GetTrimmed(p.config.stationSubsquare),
                  kGridFlags, "0123456789", grid, code);
    else
      PromptField(p, "Enter new station grid: ", 4, GetTrimmed(p.config.stationGrid), kGridFlags,
                  "0123456789", grid, code);
    if (code == exitcode::kEsc) {
      code = 0;  // the entry goes on unchanged
      break;
    }
    if (HelpOnlyCommand(p, code, help::kNewGrid)) continue;
    if (code != exitcode::kEnter || !(locator ? LocatorTest(grid) : GridTest(grid))) {
      Alert(p, Beep::kError);
      continue;
    }
    bool accepted = false;
    for (;;) {
      PromptField(p, "Enter new station state: ", 2, GetTrimmed(p.config.stationState),
                  kStateFlags, " ", state, code);
      if (code == exitcode::kEsc) break;  // nothing changes
      if (HelpOnlyCommand(p, code, help::kNewState)) continue;
      if (StateCodeAccepted(state) || (locator && state.empty())) {
        accepted = true;
        break;
      }
      Alert(p, Beep::kError);
    }
    if (!accepted) break;

    MoveStation(p, grid.substr(0, 4), state);
    if (locator) SetText(p.config.stationSubsquare, grid.substr(4));
    code = cmd::kNewEntry;
    SaveConfig(p);  // news to the other workstations
    break;
  }
  ClearPromptRow(p);
}

void MoveStation(Program& p, const std::string& grid, const std::string& state) {
  // This move is the one that counts now, whichever came before.
  p.outside.stationChange.reset();
  p.map.mapOtherGrid = GetText(p.config.stationGrid);
  p.form.lookupGrid = p.map.mapOtherGrid;
  SetText(p.config.stationGrid, grid);
  p.map.mapCorner = grid.substr(0, 2) + "00";
  p.form.lastGrid = grid;
  UseColour(p, Colour::kPromptValue);
  WriteAt(p, 1, 39, GetText(p.config.stationGrid));
  SetText(p.config.stationState, state);
  WriteAt(p, 1, 49, GetText(p.config.stationState));
  UseColour(p, Colour::kLabel);
  Blank(p, 22, 2, 38);
  ShowScoreTable(p);
  ShowMapPanel(p);
}

bool TakeStationChange(Program& p) {
  if (!p.outside.stationChange) return false;
  const OutsideNews::StationChange change = *p.outside.stationChange;
  const bool moved = change.grid != GetText(p.config.stationGrid) ||
                     change.state != GetText(p.config.stationState);
  SetText(p.config.stationCall, change.call);
  if (moved) MoveStation(p, change.grid, change.state);
  p.outside.stationChange.reset();
  p.form.keyBarNote = moved ? "Station grid now " + change.grid + ", state " + change.state +
                                  ": moved on another workstation."
                            : "Station call now " + GetTrimmed(p.config.stationCall) +
                                  ": set on another workstation.";
  return true;
}

}  // namespace kelvor
