// Until the keyer exists its commands give the error beep.
#include "morse/morse.h"
#include "ui/alert.h"

namespace kelvor {
int32_t CalibrateTiming(Program&) { return 0; }
void SendMorse(Program& p, const std::string&) { Alert(p, 1); }
void KeyboardSend(Program& p) { Alert(p, 1); }
void EditKeyMessages(Program& p, int16_t& changed) {
  changed = 0;
  Alert(p, 1);
}
}  // namespace kelvor

namespace kelvor {
void SendKeyMessage(Program& p, int) { Alert(p, 1); }
}  // namespace kelvor
