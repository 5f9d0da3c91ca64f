#include "app/missing_config.h"

#include <cstring>

#include "contest/core/log_journal.h"
#include "contest/logbook/log_repair.h"
#include "contest/logbook/logbook_files.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"

namespace kelvor {

void OfferSetupFromLog(Program& p) {
  LogAndText look;
  const int16_t status = LookAtLogAndText(p.logbook, look);
  CloseLogbookFiles(p.logbook);
  if (status != status::kOk || look.log.empty()) return;
  // The station of the latest contact: a rover's last grid.
  const Journal journal = ReadJournal(look.lines);
  const QsoRecord* last = nullptr;
  for (size_t at : journal.implied) last = &journal.lines[at].contact;
  if (!last) last = &look.log.back();
  std::memcpy(p.config.stationGrid, last->stationGrid, sizeof p.config.stationGrid);
  std::memcpy(p.config.stationState, last->stationState, sizeof p.config.stationState);
  const size_t n = look.log.size();
  const std::string config = p.logbook.contestName + ".DT0";
  const std::string log = p.logbook.contestName + ".DT2";
  UseColour(p, Colour::kPrompt);
  int16_t answer = 0;
  AskKey(p,
         config + " is missing; " + log + " holds " + std::to_string(n) +
             (n == 1 ? " contact." : " contacts."),
         "Press  " + kEnterSymbol + " ENTER  to set the contest up again from its log. ", "", "",
         answer);
}

}  // namespace kelvor
