// After the contest: the log as Cabrillo for the sponsor or ADIF for
// logbook programs, from the contest's files, which are only read.
#pragma once
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/storage/store_backend.h"

namespace kelvor {
// args: what follows "--export" on the command line. Writes the log to out
// (or to the file of -o), warnings and the one-line error to err. Returns
// the process exit code. With a store (--store), the contest is read from
// it instead of the current directory.
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunExport(const std::vector<std::string>& args, std::shared_ptr<StoreBackend> store,
              std::ostream& out, std::ostream& err);
}  // namespace kelvor
