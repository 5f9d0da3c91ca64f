// kelvor --rebuild NAME: the log file made to hold what the log text file
// implies (its ADD lines less its DEL lines), and the score and
// worked-grid files counted from it. The text file is the authority for
// a damaged log; an intact log keeps the contacts the text has no line
// for and they get their lines, as at a start (a contact whose line of
// the same key differs is taken out, its line kept in a file of its own).
// Damaged keyed files are moved aside, never deleted; intact ones are
// never renamed.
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
