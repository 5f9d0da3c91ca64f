// The score and worked-grid files are derived from the log file: at
// start-up they are checked against it and rebuilt when they differ (a run
// that ended between the steps of logging a contact leaves them behind).
#pragma once
#include <cstdint>

#include "core/derived_counts.h"
#include "core/program.h"

namespace kelvor {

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
