// The contest's log text, one line per logged contact: the local file
// name + ".DT5", or the lines the server holds for the contest.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contest/core/digital_mode.h"
#include "contest/core/program.h"

namespace kelvor {
// Appends a line: to the local file through AppendLogLine (ErrorTrap on
// failure; the status is then 0), or to the server (0, or its status: 20
// while it cannot be reached).
int16_t AppendLogText(Program& p, const std::string& line);
// Appends several lines at once: in one write to the local file, so that a
// run that ends meanwhile leaves all of them or none (short of a torn
// write), and on the server inside the caller's transaction.
int16_t AppendLogText(Program& p, const std::vector<std::string>& lines);
// Every complete line in order, without CR LF: 0, or the server's status.
// A local file that cannot be read has no lines.
int16_t ReadLogText(Program& p, std::vector<std::string>& lines);
// The exact mode the log text gives a DIG contact (exactly as the log
// holds it): not known for one typed by hand, for the other modes, and
// when the lines cannot be read.
DigitalMode LoggedDigitalMode(Program& p, const QsoRecord& q);
}  // namespace kelvor
