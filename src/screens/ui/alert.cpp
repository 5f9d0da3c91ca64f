#include "screens/ui/alert.h"

#include "contest/core/program.h"

namespace kelvor {

namespace {
constexpr double kTick = 1 / 18.2;  // the PC timer's tick
}

void Alert(Program& p, Beep kind) {
  if (kind == Beep::kError) {
    p.dev.speaker->Tone(1000, 5 * kTick);
  } else if (kind == Beep::kScheduleAlarm) {
    for (int i = 0; i < 10; ++i) {
      p.dev.speaker->Tone(800, kTick);
      p.dev.speaker->Tone(1000, kTick);
    }
  } else if (kind == Beep::kTeamMessage) {
    // Short and unlike the others: heard, not alarming.
    p.dev.speaker->Tone(1200, kTick);
    p.dev.speaker->Tone(1500, kTick);
  }
}

}  // namespace kelvor
