// The station of the Region 1 tests: OK1ABC in JO60LJ, a completed setup
// of a contest logged by the rules named.
#pragma once
#include <cstring>
#include <string>

#include "contest/core/config_file.h"
#include "contest/core/contest_files.h"
#include "contest/core/logging_rules.h"
#include "contest/core/program.h"
#include "support/harness.h"

namespace kelvor::test {

inline void OpenRegion1Contest(Program& p, const std::string& name, const char* rules) {
  p.logbook.contestName = name;
  NewContestConfig(p.config);
  std::memcpy(p.config.marker, "OK", 2);
  SetText(p.config.stationGrid, "JO60");
  SetText(p.config.stationSubsquare, "LJ");
  SetText(p.config.stationCall, "OK1ABC");
  SetRules(p.config, *RulesNamed(rules));
  SaveConfig(p);
  OpenContestFiles(p);
}

// The same contest, TEST, made before the program starts: the start-up
// finds it.
inline void MakeRegion1Contest(Harness& h, const char* rules = "IARU-R1") {
  Program& p = h.Make();
  OpenRegion1Contest(p, "TEST", rules);
  CloseContestFiles(p);
  h.program.reset();
}

}  // namespace kelvor::test
