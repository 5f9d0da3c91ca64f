// The Morse keyer's commands. The table, the timing model and the keying
// primitive they share are in morse_table.h, morse_timing.h, key_line.h.
#pragma once
#include <cstdint>
#include <string>

#include "contest/core/program.h"
#include "screens/ui/key_bar.h"

namespace kelvor {
// The count whose loopRate (count x 1.82, rounded) is KeyLine's counts per
// second.
int32_t CalibrateTiming(Program& p);
// Sends text on the keying line, showing it on row 25; Esc aborts and F1
// toggles the sidetone between characters.
void SendMorse(Program& p, const std::string& text);
void KeyboardSend(Program& p);                       // F9
void EditKeyMessages(Program& p, int16_t& changed);  // Alt-F5
// The editor's bars while a message is edited and while a key is chosen,
// from the tables their keys are dispatched by.
const KeyBar& MessageEditorKeyBar();
const KeyBar& MessageChoiceKeyBar();
// Ctrl-F1..F10: sends stored message k (1..10) with ":1".. ":4" filled in.
void SendKeyMessage(Program& p, int k);
}  // namespace kelvor
