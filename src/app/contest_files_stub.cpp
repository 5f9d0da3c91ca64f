// Placeholder until the contest's keyed files are opened at start-up.
#include "app/contest_files.h"

namespace kelvor {
void OpenContestFiles(Program&) {}
void CloseContestFiles(Program& p) { p.logText.Close(); p.backupText.Close(); }
std::string FormatLogLine(const QsoRecord&) { return {}; }
void AppendLogLine(Program&, const std::string&) {}
}  // namespace kelvor
