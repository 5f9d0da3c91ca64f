// The small commands of the logging screen carried out by the dispatcher.
#pragma once
#include <cstdint>
#include <string>

#include "contest/core/program.h"
#include "screens/ui/key_bar.h"

namespace kelvor {
// F8: overall and character speed as four digits.
void CwSpeedPrompt(Program& p, int16_t& code);
// Alt-F2: a rover's new station grid and state; code cmd::kNewEntry when
// accepted.
void RoverChange(Program& p, int16_t& code);
// The station grid and state changed: the header, the score table and the
// map follow, the map's other grid and the lookup's earlier grid become
// the old one.
void MoveStation(Program& p, const std::string& grid, const std::string& state);
// Takes a station change another workstation made (Program::stationChange)
// and leaves a note for row 24; false when there is none.
bool TakeStationChange(Program& p);
// Alt-F8: the operator at this workstation signs in (a call) or out
// (nothing); F6 there lists the contacts of the call typed.
void SignInOperator(Program& p, int16_t& code);
// The sign-in prompt's bar, from the table its keys are dispatched by.
const KeyBar& OperatorKeyBar();
// Alt-F3: printer copy of every logged contact on or off.
void PrinterSwitch(Program& p);
}  // namespace kelvor
