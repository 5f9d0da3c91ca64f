// Alt-F7: the antenna turned to the grid of the last bearing, lookup or
// contact, its azimuth shown in the work area as it moves.
#include <algorithm>

#include "app/radio.h"
#include "base/geo/course.h"
#include "base/geo/grid.h"
#include "screens/bearing/bearing.h"
#include "screens/ui/alert.h"
#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

constexpr int kTop = 19;  // the work area: rows 19..22 from column 42
constexpr int kLeft = 42;
constexpr int kWidth = 38;
const std::string kNoAnswer = "The rotator does not answer.";

void ShowLine(Program& p, int row, const std::string& label, const std::string& value) {
  UseColour(p, Colour::kLabel);
  Blank(p, row, kLeft, kWidth);
  ShowWorkLine(p, row, label, value);
}

}  // namespace

void TurnAntenna(Program& p) {
  const std::string target = p.form.lastGrid;
  const std::string station = GetText(p.config.stationGrid);
  // The station's own square gives no bearing to turn to.
  if (!p.dev.rotator || !ValidGrid(target) || target == station) {
    Alert(p, Beep::kError);
    return;
  }
  const float bearing = GridCourse(station, target).bearing;
  const uint32_t turn = p.dev.rotator->Turn(bearing);
  p.screen.cells.cursor.visible = false;

  // The rotator's answers come as outside news: this wait takes it, and
  // keeps the clock going, like a field that takes idle work.
  bool shown = false;
  int32_t idleRef = 0;
  for (;;) {
    if (p.dev.keyboard->Read()) break;
    if (p.dev.clock->Seconds() > idleRef) IdleTick(p, idleRef);
    if (p.dev.events) p.dev.events->Dispatch();
    const RotatorReading r = p.outside.rotator;
    if (r.turn == turn && !r.answering) {
      UseColour(p, Colour::kPrompt);
      Blank(p, 25, 1, 80);
      WriteAt(p, 25, 1, kNoAnswer);
      return;
    }
    if (r.turn == turn) {
      if (!shown) {
        // It answers again: an earlier turn's note is out of date.
        if (p.screen.cells.RowText(25, 1, int(kNoAnswer.size())) == kNoAnswer) {
          UseColour(p, Colour::kPrompt);
          Blank(p, 25, 1, 80);
        }
        ShowLine(p, kTop, "Target station's Grid: ", target);
        ShowLine(p, kTop + 1, "Azimuth to   station : ", BearingText(bearing));
        shown = true;
      }
      ShowLine(p, kTop + 2, "Antenna points to    : ", BearingText(float(r.azimuth)));
      ShowLine(p, kTop + 3, r.moving ? "Turning, any key leaves." : "", "");
      if (!r.moving) return;
    }
    p.Present();
    p.dev.keyboard->Wait(std::max(0.001, idleRef - p.dev.clock->Seconds() + 0.01));
  }
  if (shown) {
    UseColour(p, Colour::kLabel);
    Blank(p, kTop + 3, kLeft, kWidth);
  }
}

}  // namespace kelvor
