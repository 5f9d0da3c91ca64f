// hamlib writes its debugging notes to standard error, which is the
// operator's screen: every hamlib device silences them before its first
// call.
#pragma once

namespace kelvor {
void QuietHamlib();
}  // namespace kelvor
