// kelvor --store URI --import NAME: a contest's local files (NAME.DT0 to
// NAME.DT5 in a directory) copied onto the server, so that more
// workstations can join a contest begun on one PC.
#pragma once
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/storage/store_backend.h"

namespace kelvor {
// args: what follows "--import". Reads the files in dir, which are only
// read; refuses a contest the server already holds. Returns the process
// exit code; the one-line error goes to err, a summary to out.
int RunImport(const std::vector<std::string>& args, std::shared_ptr<StoreBackend> store,
              const std::filesystem::path& dir, std::ostream& out, std::ostream& err);
}  // namespace kelvor
