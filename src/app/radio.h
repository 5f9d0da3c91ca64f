// The radio and the antenna rotator on the logging screen: the antenna
// frequency at row 19, columns 32..40, the band and mode an untouched band
// field takes from the radio, and Alt-F7 "Turn".
#pragma once
#include "contest/core/program.h"

namespace kelvor {

// Makes the radio and the rotator event sources of the run (where they
// are given); their routines keep p.outside.rig and p.outside.rotator current.
void ListenToRadio(Program& p);

// The band and mode the radio is on go into the entry (what the radio says
// outside every band, or in a mode without a code, is left as it was).
// False when there is no radio or it does not answer.
bool TakeRadioBandMode(Program& p, QsoRecord& entry);

// The frequency the antenna sees, "no rig" while the radio does not
// answer; nothing without a radio.
void ShowAntennaFrequency(Program& p);

// Alt-F7: the antenna to the bearing of lastGrid, watched until it stops
// or a key is pressed; the error beep without a rotator or with no grid
// other than the station's own.
void TurnAntenna(Program& p);

}  // namespace kelvor
