// The service's own blocks on the log, score and worked-grid files, opened
// the first time the service needs them.
#pragma once
#include <cstdint>

#include "contest/core/program.h"

namespace kelvor {
// 0, or the status of the first file that would not open.
int16_t OpenLogbookFiles(Program& p);
// The same, creating the files that are missing (a log made anew).
int16_t CreateLogbookFiles(Program& p);
// Closes the blocks that are open.
void CloseLogbookFiles(Program& p);
}  // namespace kelvor
