// Framed pop-up windows that keep what they cover, and raw cell access.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {
class Program;

// lines[0] is the title, lines[1..n] the body; on return lines[0..n+1]
// hold the cells the window covers (restore with PutCells, bottom up).
void DrawBox(Program& p, int top, int left, int n, int width, std::vector<std::string>& lines);
// Restores what a DrawBox at (top, left) covered.
void CloseBox(Program& p, int top, int left, const std::vector<std::string>& saved);

// Cells as pairs of bytes: character, attribute.
void PutCells(Program& p, int row, int col, const std::string& cells);
// Reads cells.size() / 2 cells into cells.
void GetCells(Program& p, int row, int col, std::string& cells);
int16_t VideoMode(Program& p);
}  // namespace kelvor
