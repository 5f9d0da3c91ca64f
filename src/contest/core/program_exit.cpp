/*
 * Holds the two ways a run ends, both by exception, so the stack unwinds and destructors run on
 * the way to the handler.
 */
#include "contest/core/program_exit.h"

#include "contest/core/contest_files.h"

namespace kelvor {

void ShutDown(Program& p) {
  std::string key;
  int16_t status = 0, len = 0;
  PositionInfo none;
  p.files.records.BtrieveCall(op::kReset, status, none, {}, len, key, 0);
  CloseContestFiles(p);
  // The screen is left blank in plain text, the cursor home.
  p.screen.colour.attr = kPlainAttribute;
  p.screen.cells.Clear(p.screen.colour.attr);
  p.screen.cells.cursor.row = 1;
  p.screen.cells.cursor.col = 1;
  p.screen.cells.cursor.visible = true;
  // Shows the cleared cells before the throw, as nothing after it in this function runs.
  p.Present();
  throw ProgramExit{p.exitStatus};
}

void Fail(int number, const std::string& what, const std::filesystem::path& file) {
  throw ProgramError{number, what, file};
}

}  // namespace kelvor
