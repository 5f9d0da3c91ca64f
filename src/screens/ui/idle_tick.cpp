// The idle routine: the program's UTC clock, row 1, and the minute's
// hook (the schedule check). Runs inside the field editor's wait and every
// wait for a key (wait_key.h); a window over row 1 keeps the clock's
// figures off it, and a question or window waiting for a key holds back
// the second's turn (what it shows would land on their rows).
#include <cmath>

#include "contest/core/calendar.h"
#include "contest/core/program.h"
#include "screens/ui/colour.h"
#include "screens/ui/draw_box.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

int UtcNowHhmm(Program& p) {
  LocalTime t = p.dev.clock->Local();
  int hhmm = t.hour * 100 + t.minute + 100 * p.config.utcOffset;
  if (hhmm > 2359) hhmm -= 2400;
  return hhmm;
}

void IdleTick(Program& p, int32_t& nextTick) {
  Colour before = Colour::kPromptValue;
  SetColour(p, before);
  p.screen.cells.cursor.visible = false;

  const bool shown = !HeaderCovered(p);
  int t = UtcNowHhmm(p);
  LocalTime local = p.dev.clock->Local();
  char secs[8];
  std::snprintf(secs, sizeof secs, "%02d", local.second % 60);
  if (shown) WriteAt(p, 1, 29, secs);

  bool minuteChanged = false;
  if (t > p.config.utcTime) {
    p.config.utcTime = int16_t(t);
    if (shown) WriteAt(p, 1, 23, FormatDateTime(t * 100, ":", datetime::kHhmmss));
    minuteChanged = true;
  } else if (t < p.config.utcTime) {
    // Only a step back of half a day or more is UTC midnight; a clock set
    // back a little (a time-server correction) must not date every later
    // contact a day on.
    bool midnight = p.config.utcTime - t >= 1200;
    p.config.utcTime = int16_t(t);
    if (shown) WriteAt(p, 1, 23, FormatDateTime(t * 100, ":", datetime::kHhmmss));
    if (midnight) {
      p.config.utcDate += 1;
      if (shown) WriteAt(p, 1, 7, FormatDateTime(p.config.utcDate, "/", datetime::kDay));
    }
    minuteChanged = true;
  }
  if (minuteChanged && p.hooks.minute) p.hooks.minute(p);
  if (p.hooks.second && p.screen.keyWaits == 0) p.hooks.second(p);
  nextTick = int32_t(std::lround(p.dev.clock->Seconds() + 1));
  SetColour(p, before);
}

}  // namespace kelvor
