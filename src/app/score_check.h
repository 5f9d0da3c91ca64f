// The start-up's look at the score, worked-grid and log text files against
// the log file, and the word to the operator when something was put right.
#pragma once
#include <string>

#include "contest/core/program.h"
#include "contest/logbook/log_repair.h"

namespace kelvor {
// Checks and, when they differ, puts them right; tells the operator on
// row 25. True when something was put right.
bool CheckScoreFiles(Program& p);

// The log text's lines that the look left out, by number, for the form's
// first field ("TEST.DT5: line 7 left out (not a log line); ..."); empty
// when every line read.
std::string LeftOutLinesNote(const Program& p, const LogFindings& found);
}  // namespace kelvor
