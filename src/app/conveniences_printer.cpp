// The printed copy of the log. A printer out of paper or switched off
// asks the operator instead of ending the program in the middle of a
// contest: the contact is already safe in the log when this runs.
#include "app/conveniences.h"

#include "ui/ask_key.h"
#include "ui/colour.h"
#include "ui/screen_io.h"

namespace kelvor {

void PrintLogLine(Program& p, const std::string& line) {
  while (p.printerOn && !p.dev.printer->PrintLine(line)) {
    UseColour(p, 3);
    int16_t answer = 0;
    AskKey(p, "Printer not ready.",
           "Check printer and push " + kEnterSymbol + " ENTER to try again or (A) to abort. ", "",
           "Aa\r", answer);
    if (answer != 3) {
      p.printerOn = false;
      UseColour(p, 3);
      Blank(p, 1, 71, 3);
    }
  }
}

}  // namespace kelvor
