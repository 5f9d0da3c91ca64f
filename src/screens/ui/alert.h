// The program's two sounds.
#pragma once

namespace kelvor {
class Program;

enum class Beep {
  kError = 1,          // refused input, and every question
  kScheduleAlarm = 2,  // a schedule due
  kTeamMessage = 3,    // another workstation's message arrived
};

// Any other value sounds nothing.
void Alert(Program& p, Beep kind);
}  // namespace kelvor
