// What the call history adds to a contact once its call is accepted.
#pragma once
#include <string>

#include "contest/core/program.h"

namespace kelvor {

// After the log's own search (an earlier contact's grid comes first): a
// blank grid of the entry from the history, and the history's text for
// the call on row 25. `shown` keeps the text written there, so that it is
// taken away again (ClearHistoryText) and nothing else is.
void TakeHistory(Program& p, QsoRecord& entry, std::string& shown);
void ClearHistoryText(Program& p, std::string& shown);

// The history's six-character locator of a call; empty when it has none.
std::string HistoryLocator(const Program& p, const std::string& call);

}  // namespace kelvor
