// Writing text at positions of the cell buffer in the current colour.
#pragma once
#include <string>

namespace kelvor {
class Program;

// Writes text at (row, col) without a line break; the cursor moves after it.
void WriteAt(Program& p, int row, int col, const std::string& text);
// Writes text at the cursor.
void WriteText(Program& p, const std::string& text);
// n blanks at (row, col).
void Blank(Program& p, int row, int col, int n);
void SetCursor(Program& p, int row, int col);
void ShowCursor(Program& p, bool visible);
// Clears the whole screen in the current colour.
void ClearScreen(Program& p);
}  // namespace kelvor
