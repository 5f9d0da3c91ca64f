// The map's own screen (F3): move the window square by square, change the
// band, jump to a field and band, and look at another station grid.
#include "screens/review/grid_map.h"

#include <utility>

#include "base/geo/grid.h"
#include "contest/core/wrappers.h"
#include "screens/review/map_window.h"
#include "screens/ui/alert.h"
#include "screens/ui/colour.h"
#include "screens/ui/command_table.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/panel.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

// What the map screen shows until Enter keeps it.
struct MapView {
  MapCorner corner;
  int band = 0;
  std::string shown;  // the station grid whose squares are shown
};

int MapBandIndex(const Program& p) {
  int band = BandIndex(p.map.mapBand);
  return band < 0 ? 0 : band;
}

void DrawPage(Program& p, const MapView& v) {
  UseColour(p, Colour::kLabel);
  DrawMapPage(p, v.shown, v.corner.fieldLon, v.corner.fieldLat, v.corner.squareLon,
              v.corner.squareLat, v.band);
}

void DrawTitleAndPage(Program& p, const MapView& v) {
  UseColour(p, Colour::kLabel);
  WriteMapTitle(p, v.band, v.shown);
  DrawPage(p, v);
}

void ClearPrompt(Program& p) {
  UseColour(p, Colour::kLabel);
  Blank(p, 17, 46, 30);
}

void Step(int& square, int& fieldIndex, int delta, int fields) {
  square += delta;
  if (square > 9) {
    square = 0;
    fieldIndex = Wrap(fieldIndex + 1, fields);
  } else if (square < 0) {
    square = 9;
    fieldIndex = Wrap(fieldIndex - 1, fields);
  }
}

// 0 when some square has been worked from grid, 9 when none; anything
// else is a failure of the worked-grid file.
int16_t WorkedFrom(Program& p, const std::string& grid) {
  std::string keyBuffer = grid + "  ";
  const int16_t status = p.files.gridFile.Get(p, op::kGetGreaterOrEqual, keyBuffer, 0);
  if (status == status::kOk)
    return keyBuffer.compare(0, 4, grid) == 0 ? status::kOk : status::kEndOfFile;
  if (status == status::kKeyNotFound) return status::kEndOfFile;
  return status;
}

// F3: asks for the station grid whose squares to show.
void OtherGrid(Program& p, MapView& v) {
  const std::string station = StationGrid(p);
  // While another grid is shown the station grid is the other one; offer
  // the grid shown instead.
  bool exchanged = false;
  if (station == p.map.mapOtherGrid) {
    std::swap(p.map.mapOtherGrid, v.shown);
    exchanged = true;
  }
  for (;;) {
    UseColour(p, Colour::kLabel);
    WriteAt(p, 17, 46, "Grid:     " + std::string(21, ' '));
    UseColour(p, Colour::kValue);
    std::string entry;
    int16_t code = 0;
    EditField(
        p, 17, 52, 4, p.map.mapOtherGrid, entry,
        field::kUpper | field::kLetters | field::kInList | field::kFunctionKeys | field::kIdle,
        "0123456789", code);
    if (code == exitcode::kEsc) {
      // Nothing was chosen: the screen still shows the grid it showed.
      if (exchanged) std::swap(p.map.mapOtherGrid, v.shown);
      ClearPrompt(p);
      return;
    }
    if (code == exitcode::kF1) {
      ShowHelp(p, help::kOtherGrid);
      continue;
    }
    if (code == exitcode::kEnter && ValidGrid(entry)) {
      int16_t worked = WorkedFrom(p, entry);
      if (worked == status::kOk) {
        v.shown = entry;
        p.map.mapOtherGrid = station;
        DrawTitleAndPage(p, v);
        ClearPrompt(p);
        return;
      }
      if (worked != status::kEndOfFile) {
        ReportStorageFailure(p, worked);
        continue;
      }
    }
    Alert(p, Beep::kError);
  }
}

bool FieldLetters(const std::string& s) {
  return s.size() == 2 && s[0] >= 'A' && s[0] <= 'R' && s[1] >= 'A' && s[1] <= 'S';
}

// F2: a field and a band typed in, kept at once.
void FieldAndBand(Program& p) {
  UseColour(p, Colour::kLabel);
  WriteAt(p, 17, 46, "Grid:     Band:" + std::string(14, ' '));
  std::string fieldText = p.map.mapCorner.substr(0, 2);
  std::string bandText(1, p.map.mapBand);
  for (;;) {
    UseColour(p, Colour::kValue);
    ShowKeyBar(p, bar::kHelpOnly);
    std::string entry;
    int16_t code = 0;
    EditField(p, 17, 52, 2, fieldText, entry,
              field::kUpper | field::kLetters | field::kFunctionKeys | field::kIdle, "", code);
    if (code == exitcode::kEsc) return;
    if (HelpOnlyCommand(p, code, help::kMapField)) continue;
    if (code != exitcode::kEnter || !FieldLetters(entry)) {
      Alert(p, Beep::kError);
      continue;
    }
    fieldText = entry;
    WriteAt(p, 17, 52, fieldText);

    bool backToField = false;
    for (;;) {
      UseColour(p, Colour::kValue);
      EditField(
          p, 17, 62, 1, bandText, entry,
          field::kUpper | field::kInList | field::kNavigation | field::kFunctionKeys | field::kIdle,
          kBandCodes.data(), code);
      if (code == exitcode::kEsc) return;
      if (HelpOnlyCommand(p, code, help::kMapBand)) continue;
      if (code != exitcode::kEnter) {
        WriteAt(p, 17, 62, bandText);
        if (code == exitcode::kUp) {
          backToField = true;
          break;
        }
        Alert(p, Beep::kError);
        continue;
      }
      if (entry.size() == 1 && BandIndex(entry[0]) >= 0) {
        p.map.mapBand = entry[0];
        break;
      }
      Alert(p, Beep::kError);
    }
    if (backToField) continue;

    if (p.map.mapCorner.substr(0, 2) != fieldText) p.map.mapCorner = fieldText + "00";
    ShowMapPanel(p);
    return;
  }
}

void Leave(Program& p, const MapView& v) {
  // The other grid being shown is the one F4 offers next time.
  if (StationGrid(p) == p.map.mapOtherGrid) p.map.mapOtherGrid = v.shown;
  ClearPrompt(p);
  ShowKeyBar(p, bar::kLogging);
  ShowMapPanel(p);
}

// What the map screen does after a command: go on moving, or start again
// from the map corner and band kept.
enum class MapNext { kStay, kRestart };

MapNext ShowMapHelp(Program& p, MapView&) {
  ShowHelp(p, help::kMap);
  return MapNext::kStay;
}

MapNext TypeFieldAndBand(Program& p, MapView&) {
  ShowMapPanel(p);  // moves not yet kept are dropped
  FieldAndBand(p);
  return MapNext::kRestart;
}

MapNext AskOtherGrid(Program& p, MapView& v) {
  OtherGrid(p, v);
  return MapNext::kStay;
}

// Between the station grid and the other one, when there is one.
MapNext ToggleGrid(Program& p, MapView& v) {
  if (!p.map.mapOtherGrid.empty()) {
    std::swap(p.map.mapOtherGrid, v.shown);
    DrawTitleAndPage(p, v);
  }
  return MapNext::kStay;
}

// The arrows, PgUp, PgDn, Enter and Esc move and leave the map; these keys
// are its commands.
constexpr auto kCommands = std::to_array<Command<MapNext (*)(Program& p, MapView& v)>>({
    {{exitcode::kF1, "Help", help::kMap}, ShowMapHelp},
    {{exitcode::kF2, "Enter", help::kMap}, TypeFieldAndBand},
    {{exitcode::kF3, "Grid", help::kMap}, AskOtherGrid},
    {{exitcode::kF4, "Toggle", help::kMap}, ToggleGrid},
});
constexpr KeyBar kBar = BarOf<kCommands>(bar::kMap);

}  // namespace

const KeyBar& MapKeyBar() { return kBar; }

void GridMap(Program& p) {
  for (;;) {
    ShowKeyBar(p, kBar);
    UseColour(p, Colour::kLabel);
    WriteAt(p, 17, 46, "Move map with arrow keys.");
    MapView v;
    v.shown = StationGrid(p);
    v.corner = ParseCorner(p.map.mapCorner, v.shown);
    v.band = MapBandIndex(p);

    bool restart = false;
    while (!restart) {
      const int16_t code = WaitForCommandKey(p);
      switch (code) {
        case exitcode::kUp:
          Step(v.corner.squareLat, v.corner.fieldLat, +1, kLatFields);
          DrawPage(p, v);
          break;
        case exitcode::kDown:
          Step(v.corner.squareLat, v.corner.fieldLat, -1, kLatFields);
          DrawPage(p, v);
          break;
        case exitcode::kRight:
          Step(v.corner.squareLon, v.corner.fieldLon, +1, kLonFields);
          DrawPage(p, v);
          break;
        case exitcode::kLeft:
          Step(v.corner.squareLon, v.corner.fieldLon, -1, kLonFields);
          DrawPage(p, v);
          break;
        case exitcode::kPgUp:
          v.band = Wrap(v.band - 1, kBandCount);
          DrawTitleAndPage(p, v);
          break;
        case exitcode::kPgDn:
          v.band = Wrap(v.band + 1, kBandCount);
          DrawTitleAndPage(p, v);
          break;
        case exitcode::kEnter:
          p.map.mapCorner = CornerText(v.corner);
          p.map.mapBand = kBands[v.band].code;
          Leave(p, v);
          return;
        case exitcode::kEsc:
          Leave(p, v);
          return;
        default:
          if (const auto* command = FindCommand(kCommands, code)) {
            restart = command->run(p, v) == MapNext::kRestart;
          } else {
            Alert(p, Beep::kError);
          }
      }
    }
  }
}

}  // namespace kelvor
