// kelvor --rebuild NAME: the log file made to hold what the log text file
// implies (its ADD lines less its DEL lines), and the score and
// worked-grid files counted from it. The text file is the authority: a
// contact of the old log that it lacks is taken out and its line kept in a
// file of its own, never merged. Damaged keyed files are moved aside,
// never deleted; intact ones are never renamed.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kelvor {
// args: what follows "--rebuild". Works on the contest in the current
// directory; reports to out, warnings and the one-line error to err.
// Returns the process exit code.
int RunRebuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
}  // namespace kelvor
