// F6: every QSO with one call made from the current station grid, so the
// operator sees on which bands and in which grids it was worked.
#include "contest/core/calendar.h"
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
// The call to look up, or false on Esc.
bool AskCall(Program& p, std::string& call) {
  for (;;) {
    UseColour(p, Colour::kLabel);
    WriteAt(p, 3, 43, "Enter Call: ");
    UseColour(p, Colour::kValue);
    std::string entry;
    int16_t code = 0;
    EditField(p, 3, 55, 10, TrimRight(p.form.lookupCall), entry,
              field::kUpper | field::kLetters | field::kInList | field::kFunctionKeys,
              "0123456789/", code);
    if (code == exitcode::kEsc) return false;
    if (HelpOnlyCommand(p, code, help::kCallLookup)) continue;
    if (code == exitcode::kEnter) CheckCall(entry);
    p.form.lookupCall = entry;  // offered again, also when refused
    call = TrimRight(entry);
    if (code == exitcode::kEnter && !call.empty()) return true;
    Alert(p, Beep::kError);
  }
}
}  // namespace

void FindByCall(Program& p) {
  ShowKeyBar(p, bar::kHelpOnly);
  BlankPanel(p);
  std::string call;
  if (AskCall(p, call)) {
    UseColour(p, Colour::kLabel);
    Blank(p, 3, 42, 38);
    LookupRules rules;
    rules.prefix = StationGrid(p) + Padded(call, 10);
    rules.endMarker = "<END OF QSO's>";
    rules.helpKey = help::kCallContacts;
    int16_t status = FirstWithPrefix(p, rules.prefix);
    if (status == status::kEndOfFile) {
      UseColour(p, Colour::kPrompt);
      int16_t answer = 0;
      AskKey(
          p, "",
          "There are no QSOs for " + call + " , press  " + kEnterSymbol + " ENTER  to continue. ",
          "", "", answer);
    } else if (status != status::kOk) {
      ReportStorageFailure(p, status);
    } else {
      WriteLookupHeading(p);
      ListLookup(p, rules);
    }
  }
  GiveBackPanel(p);
}

}  // namespace kelvor
