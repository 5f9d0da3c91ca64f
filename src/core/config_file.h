#pragma once
#include "core/program.h"

namespace kelvor {
// Writes the configuration record as record 1 of name + ".DT0".
void SaveConfig(Program& p);
// Reads record 1; false when the file is missing, short or not ours.
bool LoadConfig(Program& p);
// The values of a new contest.
void NewContestConfig(ContestConfig& c);
}  // namespace kelvor
