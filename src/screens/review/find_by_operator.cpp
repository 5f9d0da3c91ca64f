// The contacts of one operator: on a team station, who logged what, when
// the log's keys know only the station grid, band, grid and call.
#include <vector>

#include "contest/logbook/operator_contacts.h"
#include "screens/review/give_back_panel.h"
#include "screens/review/log_review.h"
#include "screens/review/lookup_list.h"
#include "screens/ui/alert.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/pager.h"
#include "screens/ui/panel.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

// Pages of twelve lines, the last line of one the first of the next.
void ListPages(Program& p, const std::vector<std::string>& lines) {
  constexpr size_t kStep = kPageLines - 1;
  size_t first = 0;
  for (;;) {
    const size_t end = std::min(lines.size(), first + kPageLines);
    const std::vector<std::string> page(lines.begin() + long(first), lines.begin() + long(end));
    DrawPage(p, page, end == lines.size() ? "<END OF QSO's>" : "");
    int16_t code = 0;
    for (;;) {
      // A key that turns no page is waited for again here, without drawing the page anew.
      code = WaitForCommandKey(p);
      const PageMove move = PagingKey(code, int(page.size()) - 1, -1, first > 0);
      // On the last page this test fails and the key falls through to the error beep below.
      if (move.kind == PageMove::kNext && end < lines.size()) {
        first += kStep;
        break;
      }
      if (move.kind == PageMove::kPrevious) {
        // size_t has no negative values, so a start of 11 or less goes to 0 instead of wrapping
        // round.
        first = first > kStep ? first - kStep : 0;
        break;
      }
      if (move.kind == PageMove::kNone && code == exitcode::kEsc) return;
      if (move.kind == PageMove::kNone && HelpOnlyCommand(p, code, help::kOperator)) continue;
      Alert(p, Beep::kError);
    }
  }
}

}  // namespace

void FindByOperator(Program& p, const std::string& call) {
  ShowKeyBar(p, bar::kHelpOnly);
  BlankPanel(p);
  std::vector<QsoRecord> contacts;
  const int16_t status = OperatorContacts(p.logbook, call, contacts);
  // The status is tested before the count, so a failed read is not told as an operator without
  // QSOs.
  if (status != status::kOk) {
    ReportStorageFailure(p, status);
  } else if (contacts.empty()) {
    UseColour(p, Colour::kPrompt);
    // AskKey needs somewhere to put its answer; whatever comes back, the panel is given back next.
    int16_t answer = 0;
    AskKey(p, "",
           "There are no QSOs by operator " + call + " , press  " + kEnterSymbol +
               " ENTER  to continue. ",
           "", "", answer);
  } else {
    UseColour(p, Colour::kLabel);
    WriteLookupHeading(p);
    std::vector<std::string> lines;
    for (const QsoRecord& q : contacts) lines.push_back(LookupLine(q));
    ListPages(p, lines);
  }
  // Failure, empty result and list all end here, because the key bar and panel were taken over
  // before the log was read.
  GiveBackPanel(p);
}

}  // namespace kelvor
