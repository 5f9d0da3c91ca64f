/*
 * Small services for screens that borrow the panel: clearing it, reading one command key through
 * the field editor, reporting a storage failure, and fitting text to a column.
 */
#include "screens/ui/panel.h"

#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/screen_io.h"
#include "screens/ui/storage_error.h"

namespace kelvor {

void BlankPanel(Program& p) {
  p.map.mapPanelShown = false;
  UseColour(p, Colour::kLabel);
  // 38 blanks from column 42 end at column 79.
  for (int row = 3; row <= 15; ++row) Blank(p, row, 42, 38);
}

int16_t WaitForCommandKey(Program& p) {
  std::string unused;
  int16_t code = 0;
  // A field of width 0 serves only for the editor's key handling; its text is dropped.
  EditField(p, 1, 1, 0, "", unused, field::kNavigation | field::kFunctionKeys | field::kIdle, "",
            code);
  return code;
}

void ReportStorageFailure(Program& p, int16_t status) {
  const Colour before = CurrentColour(p);
  UseColour(p, Colour::kPrompt);
  ShowStorageError(p, status);
  if (before != Colour::kPrevious) UseColour(p, before);
  // The message took row 24 from the key bar.
  ShowKeyBar(p, bar::kLast);
}

std::string Padded(const std::string& text, size_t width) {
  // Width 4 turns "ABCDE" into "ABCD" and "AB" into "AB" with two blanks.
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

std::string StationGrid(const Program& p) { return GetText(p.config.stationGrid); }

}  // namespace kelvor
