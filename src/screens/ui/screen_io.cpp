/*
 * Passes text to the cell buffer in the colour attribute current at that moment and moves the
 * buffer's cursor along, so WriteText goes on where the last write ended.
 */
#include "screens/ui/screen_io.h"

#include "contest/core/program.h"

namespace kelvor {

void WriteAt(Program& p, int row, int col, const std::string& text) {
  int end = p.screen.cells.Write(row, col, text, p.screen.colour.attr);
  p.screen.cells.cursor.row = row;
  // Held at the last column, so a WriteText after a full row starts on that column and not beyond
  // it.
  p.screen.cells.cursor.col = end > kCols ? kCols : end;
}

void WriteText(Program& p, const std::string& text) {
  WriteAt(p, p.screen.cells.cursor.row, p.screen.cells.cursor.col, text);
}

void Blank(Program& p, int row, int col, int n) { WriteAt(p, row, col, std::string(size_t(n), ' ')); }

void SetCursor(Program& p, int row, int col) {
  p.screen.cells.cursor.row = row;
  p.screen.cells.cursor.col = col;
}

void ShowCursor(Program& p, bool visible) { p.screen.cells.cursor.visible = visible; }

void ClearScreen(Program& p) {
  p.screen.cells.Clear(p.screen.colour.attr);
  SetCursor(p, 1, 1);
}

}  // namespace kelvor
