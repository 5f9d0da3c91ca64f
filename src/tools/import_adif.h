// kelvor --import-adif FILE NAME: the contacts of an ADIF file (a
// digital-mode program's own log, or NAME.DIG.adi once mended) logged
// into contest NAME after the fact, each judged as if the program had
// just sent it.
#pragma once
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/storage/store_backend.h"

namespace kelvor {
// args: what follows "--import-adif". The contest is on store, or in dir
// without one. Each record that is not logged is one line on err, with
// its number in the file; a contact the log already holds is counted, not
// logged again. The summary goes to out. Returns the process exit code.
int RunImportAdif(const std::vector<std::string>& args, std::shared_ptr<StoreBackend> store,
                  const std::filesystem::path& dir, std::ostream& out, std::ostream& err);
}  // namespace kelvor
