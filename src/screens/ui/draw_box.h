// Framed pop-up windows that keep what they cover, and raw cell access.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {
class Program;

// lines[0] is the title, lines[1..n] the body; on return lines[0..n+1]
// hold the cells the window covers (restore with PutCells, bottom up).
// Until it is closed, news drawn on the screen waits (Screen::newsHeld).
void DrawBox(Program& p, int top, int left, int n, int width, std::vector<std::string>& lines);
// Restores what a DrawBox at (top, left) covered; the last one closed
// lets the news held meanwhile be drawn.
void CloseBox(Program& p, int top, int left, const std::vector<std::string>& saved);

// Cells as pairs of bytes: character, attribute.
void PutCells(Program& p, int row, int col, const std::string& cells);
// Reads cells.size() / 2 cells into cells.
void GetCells(Program& p, int row, int col, std::string& cells);
// A window open over the screen covers its header (row 1).
bool HeaderCovered(const Program& p);
int16_t VideoMode(Program& p);
}  // namespace kelvor
