// The logging screen's fixed frame: header labels, four panels, headings.
#include "screens/review/main_screen.h"

#include "contest/core/config_file.h"

#include "screens/ui/colour.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {
// One full row of 80 columns: 1 + 39 + 1 + 38 + 1. That puts mid in column 41, in line with the
// uprights at 1, 41 and 80.
std::string Rule(char left, char mid, char right) {
  return std::string(1, left) + std::string(39, '\xcd') + mid + std::string(38, '\xcd') + right;
}
}  // namespace

// The cursor is saved and put back, so a notice written while a field is being edited does not
// move the place of typing.
void MarkServerLost(Program& p, bool lost) {
  const KeptColour colour(p);
  const CursorState cursor = p.screen.cells.cursor;
  UseColour(p, Colour::kFrame);
  // Columns 42 to 79, between the junction and the corner. Redrawing them first wipes both older
  // notices, whichever of the two is written again.
  WriteAt(p, 23, 42, std::string(38, '\xcd'));
  if (lost) {
    UseColour(p, Colour::kPrompt);
    WriteAt(p, 23, 44, " Server not reachable ");
  }
  if (!p.logbook.waiting.empty()) {
    UseColour(p, Colour::kPrompt);
    // Cut to 13 characters, columns 67 to 79, to spare the corner in column 80: with 1000 waiting
    // only the closing blank is lost.
    WriteAt(p, 23, 67,
            (" " + std::to_string(p.logbook.waiting.size()) + " waiting ").substr(0, 13));
  }
  p.screen.cells.cursor = cursor;
}

void ShowOperator(Program& p) {
  constexpr int kColumn = 3, kWidth = 24;
  UseColour(p, Colour::kFrame);
  // Wipes a longer call left from before; the text around the call takes 11 of the 24 columns.
  WriteAt(p, 2, kColumn, std::string(kWidth, '\xcd'));
  const std::string op = SignedInOperator(p.config);
  if (op.empty()) return;
  UseColour(p, Colour::kPrompt);
  WriteAt(p, 2, kColumn, " Operator " + op + " ");
}

void DrawMainScreen(Program& p) {
  UseColour(p, Colour::kValue);
  ClearScreen(p);
  UseColour(p, Colour::kPrompt);
  WriteAt(p, 1, 1,
          "Date:" + std::string(11, ' ') + "Time:" + std::string(11, ' ') + "Grid:" +
              std::string(7, ' ') + "ST:" + std::string(5, ' ') + "Call:" + std::string(23, ' '));
  UseColour(p, Colour::kFrame);
  // This rule overwrites the operator's name in row 2, so ShowOperator has to come after
  // DrawMainScreen.
  WriteAt(p, 2, 1, Rule('\xc9', '\xcb', '\xbb'));
  WriteAt(p, 18, 1, Rule('\xcc', '\xce', '\xb9'));
  WriteAt(p, 23, 1, Rule('\xc8', '\xca', '\xbc'));
  for (int row : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22})
    for (int col : {1, 41, 80}) WriteAt(p, row, col, "\xba");
  UseColour(p, Colour::kLabel);
  WriteAt(p, 3, 2, "      Band   QSO  Pnts Grids    Score");
  // Bands run down from row 4; more than 13 would run into the TOTAL line in row 17.
  for (int i = 0; i < kBandCount; ++i) WriteAt(p, 4 + i, 2, kBands[i].label);
  WriteAt(p, 17, 2, "     TOTAL");
  WriteAt(p, 19, 2, "Band:               Mode:        ");
  WriteAt(p, 20, 2, "Call:               Date     Time");
  WriteAt(p, 21, 2, "Grid:");
  UseColour(p, Colour::kPrompt);
  Blank(p, 24, 1, 80);
  Blank(p, 25, 1, 80);
  SetCursor(p, 1, 1);
}

}  // namespace kelvor
