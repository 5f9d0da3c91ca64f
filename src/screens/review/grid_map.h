#pragma once
#include <string>
#include "contest/core/program.h"
#include "screens/ui/key_bar.h"

namespace kelvor {
void ShowMapPanel(Program& p);
// ShowMapPanel again, when the panel shows the map, without a word to the
// operator when the worked-grid file will not say (news from other
// workstations).
void RefreshMapPanel(Program& p);
void DrawMapPage(Program& p, const std::string& grid, int fieldLon, int fieldLat,
                 int squareLon, int squareLat, int bandIndex);
void GridMap(Program& p);
// The map screen's bar, from the table its keys are dispatched by.
const KeyBar& MapKeyBar();
}  // namespace kelvor
