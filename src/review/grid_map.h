#pragma once
#include <string>
#include "core/program.h"

namespace kelvor {
void ShowMapPanel(Program& p);
void DrawMapPage(Program& p, const std::string& grid, int fieldLon, int fieldLat,
                 int squareLon, int squareLat, int bandIndex);
void GridMap(Program& p);
}  // namespace kelvor
