#pragma once
#include "contest/core/program.h"

namespace kelvor {
// The logging screen's endless loop; leaves only through ShutDown.
[[noreturn]] void QsoEntryLoop(Program& p);
}  // namespace kelvor
