// What the log and the lists say of a station before it is worked: the
// digital-mode program's DX call box, read while the operator works it.
#pragma once
#include <string>

#include "contest/core/program.h"

namespace kelvor {

struct DxStation {
  bool duplicate = false;  // worked on the band from this station grid
  QsoRecord worked{};      // that contact, when a duplicate
  bool newSquare = false;  // its square is a multiplier not yet worked on the band
  std::string knownGrid;   // the call history's square of the call
  bool unread = false;     // the log could not be read
};

// The station `call` in `grid` (empty: unknown) on `band`.
DxStation CheckDxStation(Program& p, const std::string& call, const std::string& grid, char band);

// One line for row 24: "K1ABC FN31 new grid  Az  56° 126 mi  history FN31".
std::string DxStationLine(Program& p, const std::string& call, const std::string& grid, char band);

}  // namespace kelvor
