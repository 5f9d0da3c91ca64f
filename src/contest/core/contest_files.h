// The contest's family of files: opening at start-up, the log line, closing.
#pragma once
#include "contest/core/program.h"

namespace kelvor {
// A contest name that can become file names: letters, digits, "@".
bool ContestNameAccepted(const std::string& name);
// Opens or creates the schedule, log, score and worked-grid files, then the
// log text file. A keyed file that fails ends the program (ShutDown).
void OpenContestFiles(Program& p);
// Closes the keyed files and the text files; never fails.
void CloseContestFiles(Program& p);
// What a log line says of its contact: logged, or taken out of the log
// (deleted, or the old form of a corrected contact). The log text is a
// journal: the contacts it implies are its ADD lines less its DEL lines.
enum class LineKind { kAdd, kDelete };
// The 46-character log line of a contact; its mode is the mode's log digit.
std::string FormatLogLine(const QsoRecord& q, LineKind kind = LineKind::kAdd);
}  // namespace kelvor
