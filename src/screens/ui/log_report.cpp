/*
 * Sorts a failed log change into a text file error, a storage message, or a message followed by
 * the end of the run.
 */
#include "screens/ui/log_report.h"

#include "contest/core/log_text.h"
#include "contest/core/program_exit.h"
#include "screens/ui/colour.h"
#include "screens/ui/storage_error.h"

namespace kelvor {

void FailOnLogText(Program& p, int16_t status) {
  if (status == status::kLogTextFailed)
    Fail(error::kLogText, "log text file", p.ContestPath(".DT5"));
}

void ShowLogFailure(Program& p, const LogReport& r) {
  // Tested first, so a text file failure never appears as a storage status.
  FailOnLogText(p, r.status);
  UseColour(p, Colour::kPrompt);
  ShowStorageError(p, r.status);
  if (!r.countsLost) return;
  p.exitStatus = 1;
  ShutDown(p);
}

}  // namespace kelvor
