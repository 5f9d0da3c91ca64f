// How every borrower of the upper-right panel leaves it.
#pragma once
#include "contest/core/program.h"

namespace kelvor {
// Blanks the panel, puts the logging screen's key bar back and redraws the
// worked-grid map.
void GiveBackPanel(Program& p);
}  // namespace kelvor
