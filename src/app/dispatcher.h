#pragma once
#include <cstdint>
#include "core/program.h"

namespace kelvor {
// Runs the command of field exit code 11..50 pressed in a logging-screen
// field. code may be set to 42 (restart the entry) or 0.
void DoCommand(Program& p, int16_t& code);
}  // namespace kelvor
