// After the contest: the log as Cabrillo for the sponsor or ADIF for
// logbook programs, from the contest's files, which are only read.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kelvor {
// args: what follows "--export" on the command line. Writes the log to out
// (or to the file of -o), warnings and the one-line error to err. Returns
// the process exit code.
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
}  // namespace kelvor
