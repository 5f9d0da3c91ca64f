#include "app/exit.h"

#include "ui/ask_key.h"
#include "ui/colour.h"
#include "ui/screen_io.h"

namespace kelvor {

void ConfirmExit(Program& p) {
  int16_t e = 3;
  SetColour(p, e);
  int16_t answer = 0;
  AskKey(p, "", "Exit to DOS (Y or N)? ", "N", "YyNn", answer);
  UseColour(p, 0);
  if (answer == 1 || answer == 2) ShutDown(p);
}

void ErrorTrap(Program& p, int number) {
  p.exitStatus = 1;
  UseColour(p, 3);
  int16_t answer = 0;
  AskKey(p, "A program error has occured. Error # " + std::to_string(number),
         "Press  " + kEnterSymbol + " ENTER  to end program. ", "", "", answer);
  ShutDown(p);
}

}  // namespace kelvor
