#pragma once
#include "contest/core/program.h"
#include "screens/ui/key_bar.h"

namespace kelvor {
void BrowseLog(Program& p);   // F2
// The browser's bar, from the table its keys are dispatched by.
const KeyBar& BrowserKeyBar();
void FindByCall(Program& p);  // F6
void FindByGrid(Program& p);  // F7
}  // namespace kelvor
