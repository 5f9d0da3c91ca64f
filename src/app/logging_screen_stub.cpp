// Placeholder until the logging screen's start-up steps land.
#include "app/logging_screen.h"
#include "app/qso_entry.h"

namespace kelvor {
void EnterLoggingScreen(Program& p) { QsoEntryLoop(p); }
}  // namespace kelvor
