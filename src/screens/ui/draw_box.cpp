/*
 * Draws framed windows over the screen and puts back what they covered. DrawBox swaps each text
 * line in the caller's vector for the cells under that row, and CloseBox writes those cells back.
 * The stack of open tops in p.screen tells whether the header is covered and when held news may go
 * out, so windows must close in the reverse order of opening.
 */
#include "screens/ui/draw_box.h"

#include "base/platform/event_sources.h"
#include "contest/core/program.h"
#include "screens/ui/colour.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

void PutCells(Program& p, int row, int col, const std::string& cells) {
  for (size_t i = 0; i + 1 < cells.size(); i += 2) {
    if (row > kRows) break;
    p.screen.cells.Put(row, col, uint8_t(cells[i]), uint8_t(cells[i + 1]));
    SetCursor(p, row, col);
    if (++col > kCols) {
      col = 1;
      ++row;
    }
  }
}

// The size of cells sets how much is read; pairs that would fall below the last row keep what the
// caller put there.
void GetCells(Program& p, int row, int col, std::string& cells) {
  for (size_t i = 0; i + 1 < cells.size(); i += 2) {
    if (row > kRows) break;
    Cell c = p.screen.cells.At(row, col);
    cells[i] = char(c.ch);
    cells[i + 1] = char(c.attr);
    if (++col > kCols) {
      col = 1;
      ++row;
    }
  }
}

int16_t VideoMode(Program& p) { return int16_t(p.dev.display->VideoMode()); }

bool HeaderCovered(const Program& p) {
  for (int top : p.screen.openBoxTops)
    if (top <= 1) return true;
  return false;
}

void DrawBox(Program& p, int top, int left, int n, int width, std::vector<std::string>& lines) {
  // The caller passes a title and n body lines; the bottom border needs one more slot for its
  // saved cells.
  if (lines.size() < size_t(n + 2)) lines.resize(size_t(n + 2));
  p.screen.openBoxTops.push_back(top);
  auto save = [&](int row) {
    // Each row is width + 4 cells, a border and a blank on both sides, at two bytes a cell: width
    // 60 takes 128 bytes.
    std::string s(size_t(2 * (width + 4)), ' ');
    GetCells(p, row, left, s);
    return s;
  };
  auto fit = [&](const std::string& s) { return s.size() > size_t(width) ? s.substr(0, size_t(width)) : s; };

  std::string saved = save(top);
  std::string title = fit(lines[0]);
  UseColour(p, Colour::kWindowBorder);
  WriteAt(p, top, left,
          "\xc9 " + title + " " + std::string(size_t(width) - title.size(), '\xcd') + "\xbb");
  lines[0] = saved;
  for (int i = 1; i <= n; ++i) {
    saved = save(top + i);
    std::string body = fit(lines[size_t(i)]);
    body.resize(size_t(width), ' ');
    UseColour(p, Colour::kWindowBorder);
    WriteAt(p, top + i, left, "\xba ");
    UseColour(p, Colour::kWindowText);
    WriteText(p, body);
    UseColour(p, Colour::kWindowBorder);
    WriteText(p, " \xba");
    lines[size_t(i)] = saved;
  }
  saved = save(top + n + 1);
  UseColour(p, Colour::kWindowBorder);
  WriteAt(p, top + n + 1, left, "\xc8" + std::string(size_t(width + 2), '\xcd') + "\xbc");
  lines[size_t(n + 1)] = saved;
}

void CloseBox(Program& p, int top, int left, const std::vector<std::string>& saved) {
  for (int i = int(saved.size()) - 1; i >= 0; --i) PutCells(p, top + i, left, saved[size_t(i)]);
  std::vector<int>& open = p.screen.openBoxTops;
  if (!open.empty()) open.pop_back();
  // Only the last window to close releases the news. The flag is cleared before the post, and
  // stays set if there is no source to post to.
  if (open.empty() && p.screen.newsHeld && p.outside.newsSource != 0 && p.dev.events) {
    p.screen.newsHeld = false;
    p.dev.events->Post(p.outside.newsSource);
  }
}

}  // namespace kelvor
