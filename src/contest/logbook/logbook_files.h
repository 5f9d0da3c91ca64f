// The service's own blocks on the log, score and worked-grid files, opened
// the first time the service needs them.
#pragma once
#include <cstdint>

#include "contest/core/logbook_context.h"

namespace kelvor {
// 0, or the status of the first file that would not open.
[[nodiscard]] int16_t OpenLogbookFiles(LogbookContext& book);
// The same, creating the files that are missing (a log made anew).
[[nodiscard]] int16_t CreateLogbookFiles(LogbookContext& book);
// The log file's block alone (a look at the log that counts nothing).
[[nodiscard]] int16_t OpenLogFileAlone(LogbookContext& book);
// Closing them: CloseLogbookFiles (contest/core/logbook_context.h).
}  // namespace kelvor
