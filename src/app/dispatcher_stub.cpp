// Placeholder dispatcher until the logging screen's commands land.
#include "app/dispatcher.h"
#include "app/exit.h"
#include "ui/alert.h"
#include "ui/key_bar.h"

namespace kelvor {
void DoCommand(Program& p, int16_t& code) {
  if (code == 11 || code == 41) ShowHelp(p, p.helpKey);
  else if (code == 20) ConfirmExit(p);
  else Alert(p, 1);
}
}  // namespace kelvor
