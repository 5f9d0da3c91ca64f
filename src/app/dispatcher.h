#pragma once
#include <cstdint>
#include "contest/core/program.h"
#include "screens/ui/key_bar.h"

namespace kelvor {
namespace cmd {
// What a command leaves in the exit code when the entry starts again
// (Alt-F9, an accepted rover change). The same number as Alt-F2's code,
// which the entry loop never sees back: it looks only after DoCommand.
constexpr int16_t kNewEntry = 42;
}  // namespace cmd

// Runs the command of the function key (exitcode::IsFunctionKey) pressed in
// a logging-screen field. code may be set to cmd::kNewEntry or 0.
void DoCommand(Program& p, int16_t& code);
// The logging screen's bar: its keys alone, with Ctrl (the stored messages'
// descriptions) and with Alt, from the table DoCommand dispatches by.
const KeyBar& LoggingKeyBar();
}  // namespace kelvor
