#include "app/commands.h"
#include "ui/colour.h"
#include "ui/screen_io.h"

namespace kelvor {

void PrinterSwitch(Program& p) {
  p.printerOn = !p.printerOn;
  UseColour(p, 3);
  WriteAt(p, 1, 71, p.printerOn ? "PRT" : "   ");
}

}  // namespace kelvor
