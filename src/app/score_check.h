// The score and worked-grid files are derived from the log file: at
// start-up they are checked against it and rebuilt when they differ (a run
// that ended between the steps of logging a contact leaves them behind).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "core/program.h"

namespace kelvor {

struct DerivedCounts {
  // By score key: each station grid and the ALL key "0000".
  std::map<std::string, std::array<BandCounter, 13>> scores;
  // By worked-grid key: station grid and two-letter field.
  std::map<std::string, std::array<int16_t, 100>> masks;
  int32_t contacts = 0;
};

// Counts one contact as logging it does: its band on the station grid's
// and the ALL key, and a multiplier when its square is new on that band.
void CountContact(DerivedCounts& out, const QsoRecord& q);

// Counts every contact of the log file as logging it would have. Returns
// the first storage status other than end of file (0 when the whole log
// was read).
int16_t CountLog(Program& p, DerivedCounts& out);

// Checks and, when they differ, rebuilds; tells the operator on row 25.
// True when a rebuild was done.
bool CheckScoreFiles(Program& p);

// The same without a word to the operator, while no workstation is
// counting a contact (under the ALL record's lock): after a logging that
// broke off with the server lost. 0, or the status that stopped it.
int16_t RepairScoreFiles(Program& p);

}  // namespace kelvor
