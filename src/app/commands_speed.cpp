// F8: the Morse speeds, packed as overall speed * 100 + character speed.
#include <cstdlib>

#include "app/commands.h"
#include "contest/core/config_file.h"
#include "contest/core/zero_padded.h"
#include "screens/ui/alert.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/prompt_field.h"

namespace kelvor {

namespace {
// Both speeds 5..20 words a minute; characters never slower than the whole.
bool SpeedAccepted(int v) {
  // 1318 splits into 13 overall and 18 for the characters and passes; 1813 fails because 13 is
  // below 18.
  const int overall = v / 100, character = v % 100;
  return overall >= 5 && overall <= 20 && character >= 5 && character <= 20 &&
         character >= overall;
}
}  // namespace

void CwSpeedPrompt(Program& p, int16_t& code) {
  const std::string prompt = "Enter CW XMIT speed: ";
  for (;;) {
    // The remainder keeps the stored value to four digits and the padding fills them: 513 is
    // offered as 0513.
    const std::string initial = ZeroPadded(p.config.cwSpeed % 10000, 4);
    std::string text;
    PromptField(p, prompt, 4, initial, field::kFunctionKeys | field::kInList, "0123456789", text,
                code);
    if (code == exitcode::kEsc) break;
    if (HelpOnlyCommand(p, code, help::kSpeed)) continue;
    // Empty text reads as 0, which SpeedAccepted refuses, so Enter on a cleared field beeps and
    // asks again.
    const int v = std::atoi(text.c_str());
    if (code != exitcode::kEnter || !SpeedAccepted(v)) {
      Alert(p, Beep::kError);
      continue;
    }
    // The largest value accepted is 2020, so the cast loses nothing.
    p.config.cwSpeed = int16_t(v);
    SaveWorkstationSettings(p);
    break;
  }
  ClearPromptRow(p);
}

}  // namespace kelvor
