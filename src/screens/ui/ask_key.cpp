#include "screens/ui/ask_key.h"

#include "contest/core/program.h"
#include "screens/ui/alert.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/screen_io.h"
#include "screens/ui/wait_key.h"

namespace kelvor {

void AskKey(Program& p, const std::string& line1, const std::string& line2,
            const std::string& defaultAnswer, const std::string& keys, int16_t& answer) {
  DiscardTypedKeys(p);
  const KeyWait waiting(p);
  if (!line1.empty()) {
    Blank(p, 24, 1, 80);
    WriteAt(p, 24, 1, line1);
  }
  Blank(p, 25, 1, 80);
  WriteAt(p, 25, 1, line2);
  Alert(p, Beep::kError);

  const int16_t col = int16_t(line2.size() + 1);
  const std::string list = keys + "\r";
  for (;;) {
    std::string text;
    int16_t code = 0;
    // One key of the list ends the question; the key bar stays as it is.
    // On the logging screen the clock and the news go on meanwhile.
    const int16_t idle = p.screen.loggingScreenUp ? field::kIdle : 0;
    EditField(p, 25, col, 1, defaultAnswer, text,
              int16_t(field::kNoShiftWatch | field::kEndWhenFull | field::kInList | idle), list,
              code);
    if (code != exitcode::kEnter && code != exitcode::kFull) continue;  // Esc: it waits on
    if (!text.empty()) {
      answer = int16_t(keys.find(text[0]) + 1);
      break;
    }
    if (keys.empty()) {
      answer = 0;
      break;
    }
    size_t enter = keys.find('\r');
    if (enter == std::string::npos) continue;  // Enter is no answer here
    answer = int16_t(enter + 1);
    break;
  }
  if (!line1.empty()) Blank(p, 24, 1, 80);
  Blank(p, 25, 1, 80);
}

}  // namespace kelvor
