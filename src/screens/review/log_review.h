#pragma once
#include "contest/core/program.h"

namespace kelvor {
void BrowseLog(Program& p);   // F2
void FindByCall(Program& p);  // F6
void FindByGrid(Program& p);  // F7
}  // namespace kelvor
