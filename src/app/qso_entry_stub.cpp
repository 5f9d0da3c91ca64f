// Placeholder until the QSO entry loop lands: the logging screen waits and
// F10 ends the program.
#include "app/dispatcher.h"
#include "app/qso_entry.h"
#include "ui/edit_field.h"
#include "ui/key_bar.h"

namespace kelvor {
void QsoEntryLoop(Program& p) {
  for (;;) {
    ShowKeyBar(p, bar::kLogging);
    p.helpKey = "CBAND";
    std::string text;
    int16_t code = 0;
    EditField(p, 1, 1, 0, "", text, 0xE00, "", code);
    if (code >= 11 && code <= 50) DoCommand(p, code);
  }
}
}  // namespace kelvor
