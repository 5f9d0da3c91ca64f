/*
 * Blanks before drawing, so that no borrower's text survives where the map writes nothing.
 */
#include "screens/review/give_back_panel.h"

#include "screens/review/grid_map.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/panel.h"

namespace kelvor {

void GiveBackPanel(Program& p) {
  BlankPanel(p);
  ShowKeyBar(p, bar::kLogging);
  ShowMapPanel(p);
}

}  // namespace kelvor
