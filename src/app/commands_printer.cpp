#include "app/commands.h"
#include "screens/ui/colour.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

void PrinterSwitch(Program& p) {
  p.switches.printerOn = !p.switches.printerOn;
  UseColour(p, Colour::kPrompt);
  WriteAt(p, 1, 71, p.switches.printerOn ? "PRT" : "   ");
}

}  // namespace kelvor
