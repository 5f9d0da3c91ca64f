// Until the log browser and the lookups exist their keys give the error beep.
#include "review/log_review.h"
#include "ui/alert.h"

namespace kelvor {
void BrowseLog(Program& p) { Alert(p, 1); }
void FindByCall(Program& p) { Alert(p, 1); }
void FindByGrid(Program& p) { Alert(p, 1); }
}  // namespace kelvor
