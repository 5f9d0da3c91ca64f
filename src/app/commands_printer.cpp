#include "app/commands.h"
#include "screens/ui/colour.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

void PrinterSwitch(Program& p) {
  p.printerOn = !p.printerOn;
  UseColour(p, Colour::kPrompt);
  WriteAt(p, 1, 71, p.printerOn ? "PRT" : "   ");
}

}  // namespace kelvor
