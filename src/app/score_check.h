// The start-up's look at the score, worked-grid and log text files against
// the log file, and the word to the operator when something was put right.
#pragma once
#include "contest/core/program.h"

namespace kelvor {
// Checks and, when they differ, puts them right; tells the operator on
// row 25. True when something was put right.
bool CheckScoreFiles(Program& p);
}  // namespace kelvor
