// The operating-system shell: the screen is kept cell by cell and put back
// exactly as it was when the operator comes back.
#include <vector>

#include "app/conveniences.h"
#include "screens/ui/colour.h"
#include "screens/ui/draw_box.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

void OsShell(Program& p) {
  std::vector<std::string> rows(kRows, std::string(2 * kCols, ' '));
  for (int r = 1; r <= kRows; ++r) GetCells(p, r, 1, rows[size_t(r - 1)]);
  const CursorState cursor = p.screen.cells.cursor;
  const KeptColour colour(p);

  UsePlainText(p);  // as the shell expects
  ClearScreen(p);
  WriteAt(p, 1, 1, "Type EXIT to return to KELVOR.");
  p.Present();
  p.dev.shell->Run();

  for (int r = 1; r <= kRows; ++r) PutCells(p, r, 1, rows[size_t(r - 1)]);
  p.screen.cells.cursor = cursor;
  p.Present();
}

}  // namespace kelvor
