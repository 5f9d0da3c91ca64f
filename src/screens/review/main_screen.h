#pragma once
#include <cstdint>
#include <string>

#include "contest/core/program.h"

namespace kelvor {
void DrawMainScreen(Program& p);
// The operator signed in at this workstation, on the frame under the
// header ("Operator K1ABC"); nothing while none is.
void ShowOperator(Program& p);
// The frame's bottom rule under the work area says so while the contest's
// server cannot be reached, and is a plain rule again once it can; the
// contacts that wait on this workstation for the server are counted at
// its right end.
void MarkServerLost(Program& p, bool lost);
void ShowScoreTable(Program& p);
// The same without a word to the operator when the score file will not
// say: the figures last read stay (news from other workstations).
void RefreshScoreTable(Program& p);
// "#### #####  #### ####,###" with the "%" overflow. 64-bit so that the
// products of the largest counters the score file can hold stay exact.
std::string ScoreLine(int64_t qsos, int64_t points, int64_t grids, int64_t score);
}  // namespace kelvor
