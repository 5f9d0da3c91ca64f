#include "screens/ui/screen_io.h"

#include "contest/core/program.h"

namespace kelvor {

void WriteAt(Program& p, int row, int col, const std::string& text) {
  int end = p.screen.Write(row, col, text, p.colour.attr);
  p.screen.cursor.row = row;
  p.screen.cursor.col = end > kCols ? kCols : end;
}

void WriteText(Program& p, const std::string& text) {
  WriteAt(p, p.screen.cursor.row, p.screen.cursor.col, text);
}

void Blank(Program& p, int row, int col, int n) { WriteAt(p, row, col, std::string(size_t(n), ' ')); }

void SetCursor(Program& p, int row, int col) {
  p.screen.cursor.row = row;
  p.screen.cursor.col = col;
}

void ShowCursor(Program& p, bool visible) { p.screen.cursor.visible = visible; }

void ClearScreen(Program& p) {
  p.screen.Clear(p.colour.attr);
  SetCursor(p, 1, 1);
}

}  // namespace kelvor
