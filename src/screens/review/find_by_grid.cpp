// F7, for a rover: the QSOs made from an earlier station grid whose station
// (call, band and grid) has not been worked from the current one yet.
#include "base/geo/grid.h"
#include "contest/core/wrappers.h"
#include "screens/review/give_back_panel.h"
#include "screens/review/log_review.h"
#include "screens/review/lookup_list.h"
#include "screens/ui/alert.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/panel.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {
// Sets lookupGrid to an accepted grid, or false on Esc.
bool AskGrid(Program& p) {
  for (;;) {
    UseColour(p, Colour::kLabel);
    WriteAt(p, 3, 43, "Enter Grid: ");
    UseColour(p, Colour::kValue);
    std::string entry;
    int16_t code = 0;
    // The edit starts from the last accepted grid, so Enter alone repeats the former lookup.
    EditField(p, 3, 55, 4, p.form.lookupGrid, entry,
              field::kUpper | field::kLetters | field::kInList | field::kFunctionKeys,
              "0123456789/", code);
    if (code == exitcode::kEsc) return false;
    if (HelpOnlyCommand(p, code, help::kGridLookup)) continue;
    if (code == exitcode::kEnter && entry.size() == 4 && ValidGrid(entry)) {
      // Stored only when accepted; after a refusal the prompt offers the earlier grid again.
      p.form.lookupGrid = entry;
      return true;
    }
    Alert(p, Beep::kError);
  }
}

// Waits for the key so that the message is read before the panel is given back; the answer itself
// is not used.
void Tell(Program& p, const std::string& message) {
  UseColour(p, Colour::kPrompt);
  int16_t answer = 0;
  AskKey(p, "", message + ", press  " + kEnterSymbol + " ENTER  to continue. ", "", "", answer);
}
}  // namespace

void FindByGrid(Program& p) {
  ShowKeyBar(p, bar::kHelpOnly);
  BlankPanel(p);
  if (AskGrid(p)) {
    UseColour(p, Colour::kLabel);
    Blank(p, 3, 42, 38);
    LookupRules rules;
    // The grid alone is the prefix, so the search takes in every call logged from it, where the
    // lookup by call adds the call to the prefix.
    rules.prefix = p.form.lookupGrid;
    rules.skipWorkedHere = true;
    rules.endMarker = "<END OF " + p.form.lookupGrid + ">";
    rules.helpKey = help::kGridContacts;
    int16_t status = FirstWithPrefix(p, rules.prefix);
    // End of file here means that no key begins with the grid, which is an answer for the operator
    // and not a storage failure.
    if (status == status::kEndOfFile) {
      Tell(p, "There are no QSOs for " + p.form.lookupGrid);
    } else if (status != status::kOk) {
      ReportStorageFailure(p, status);
    } else {
      WriteLookupHeading(p);
      // A false result means contacts exist but the list had none left to show.
      if (!ListLookup(p, rules))
        Tell(p, "All QSOs from grid " + p.form.lookupGrid + " have been worked");
    }
  }
  // Reached after Esc and after a failure too, so the panel blanked above always comes back.
  GiveBackPanel(p);
}

}  // namespace kelvor
