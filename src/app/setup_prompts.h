#pragma once
#include "contest/core/program.h"
#include "screens/ui/key_bar.h"

namespace kelvor {
// The five setup prompts on row 25; each returns once its value is taken.
void AskContestName(Program& p);
void AskUtcOffset(Program& p);
void AskStationGrid(Program& p);
void AskStationState(Program& p);
void AskStationCall(Program& p);
// The bar of the prompts: Help and Exit.
const KeyBar& StartupKeyBar();
}  // namespace kelvor
