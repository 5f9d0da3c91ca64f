// One more workstation on the contest TEST, as the start-up leaves it:
// hooks in, station grid and state set, the contest's files open.
#pragma once
#include <memory>
#include <string>

#include "app/startup.h"
#include "contest/core/contest_files.h"
#include "contest/core/program.h"

namespace kelvor::test {

inline std::unique_ptr<Program> OpenStation(const Devices& devices, const ProgramOptions& options,
                                            const std::string& stationGrid) {
  auto p = std::make_unique<Program>(devices, options);
  InstallHooks(*p);
  p->logbook.contestName = "TEST";
  SetText(p->config.stationGrid, stationGrid);
  SetText(p->config.stationState, "NC");
  p->map.mapCorner = stationGrid.substr(0, 2) + "00";
  OpenContestFiles(*p);
  return p;
}

}  // namespace kelvor::test
