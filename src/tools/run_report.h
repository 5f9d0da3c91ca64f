// kelvor --report NAME [-o FILE.html] [--contest ID] [--other-band BAND]:
// the contest at a glance as one HTML page, from the contest's files (or
// the server of --store), which are only read.
#pragma once
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/storage/store_backend.h"

namespace kelvor {
// args: what follows "--report". Writes the page to out or to the file of
// -o, warnings and the one-line error to err; returns the exit code.
int RunReport(const std::vector<std::string>& args, std::shared_ptr<StoreBackend> store,
              std::ostream& out, std::ostream& err);
}  // namespace kelvor
