#pragma once
#include "contest/core/program.h"
#include "screens/ui/key_bar.h"

namespace kelvor {
void BrowseLog(Program& p);   // F2
// The browser's bar, from the table its keys are dispatched by.
const KeyBar& BrowserKeyBar();
void FindByCall(Program& p);  // F6
void FindByGrid(Program& p);  // F7
// The QSOs the operator `call` logged, from every station grid, in time
// order (F6 at the operator's sign-in).
void FindByOperator(Program& p, const std::string& call);
}  // namespace kelvor
