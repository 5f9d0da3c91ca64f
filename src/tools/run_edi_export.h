// kelvor --export edi NAME [--band BAND] [-o FILE|DIR] [header options]
#pragma once
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/storage/store_backend.h"

namespace kelvor {
// args: what follows "--export" (its first word "edi"). One band's file
// to -o FILE (or standard output) with --band; else one file per band
// worked into the directory -o names, NAME-144.edi ... The exit code.
int RunEdiExport(const std::vector<std::string>& args, std::shared_ptr<StoreBackend> store,
                 std::ostream& out, std::ostream& err);
}  // namespace kelvor
