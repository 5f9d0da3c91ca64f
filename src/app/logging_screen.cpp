// The last steps of the start-up: the logging screen comes alive.
#include "app/logging_screen.h"

#include <malloc.h>

#include "app/conveniences.h"
#include "app/digital_contacts.h"
#include "app/qso_entry.h"
#include "app/radio.h"
#include "app/score_check.h"
#include "app/station_status.h"
#include "contest/core/modes.h"
#include "screens/review/grid_map.h"
#include "screens/review/main_screen.h"
#include "screens/schedules/schedules.h"

namespace kelvor {

void EnterLoggingScreen(Program& p) {
  WatchPrinter(p);
  CheckScoreFiles(p);
  ShowScoreTable(p);
  p.map.mapBand = 'A';
  p.form.entry.mode = mode::kSsb;  // SSB on band A: carried over from contact to contact
  p.form.entry.band = 'A';
  ShowMapPanel(p);
  p.screen.loggingScreenUp = true;
  int16_t startUp = kMissedCheck;
  CheckSchedules(p, startUp);
  ListenToRadio(p);
  ListenToDigitalModeProgram(p);
  StationMinute(p);  // the clocks compared, and this workstation told
  // The start-up's looks at the whole log (its text read whole, the
  // journal, every record) are over, and the allocator would keep what they
  // freed for the whole contest, about 0.6 KB a contact: it goes back to
  // the system now.
  malloc_trim(0);
  QsoEntryLoop(p);
}

}  // namespace kelvor
