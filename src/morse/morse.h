#pragma once
#include <cstdint>
#include <string>
#include "app/program.h"

namespace kelvor {
int32_t CalibrateTiming(Program& p);
void SendMorse(Program& p, const std::string& text);
void KeyboardSend(Program& p);                  // F9
void EditKeyMessages(Program& p, int16_t& changed);  // Alt-F5
}  // namespace kelvor

namespace kelvor {
// Ctrl-F1..F10: sends stored message k (1..10) with ":1".. ":4" filled in.
void SendKeyMessage(Program& p, int k);
}  // namespace kelvor
