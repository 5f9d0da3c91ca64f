// kelvor --rebuild NAME: the log file made again from the log text file,
// whose every line holds a whole contact, and the score and worked-grid
// files counted from it. The old keyed files are moved aside, never
// deleted.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "core/records.h"

namespace kelvor {
// args: what follows "--rebuild". Works on the contest in the current
// directory; reports to out, warnings and the one-line error to err.
// Returns the process exit code.
int RunRebuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The contact of a log line (without its CR LF); false when the line is
// not one the logging writes.
bool ParseLogLine(const std::string& line, QsoRecord& q);
}  // namespace kelvor
