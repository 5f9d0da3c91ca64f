#include "base/platform/keys.h"
#include "contest/core/program.h"
#include "screens/morse/key_line.h"
#include "screens/morse/morse.h"
#include "screens/morse/morse_character.h"
#include "screens/morse/morse_table.h"
#include "screens/morse/morse_timing.h"
#include "screens/ui/colour.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {
// Reads every key waiting. False when Esc was among them.
bool DrainKeyboard(Program& p) {
  while (std::optional<Key> k = p.dev.keyboard->Read()) {
    if (!k->extended && k->code == kEsc) return false;
    if (k->extended && k->code == scan::F1) p.switches.sidetoneOn = !p.switches.sidetoneOn;
  }
  return true;
}
}  // namespace

void SendMorse(Program& p, const std::string& text) {
  UseColour(p, Colour::kPrompt);
  Blank(p, 24, 1, 80);
  Blank(p, 25, 1, 80);
  WriteAt(p, 24, 1, "Push <ESC> to abort transmition, <F1> to toggle sound.");
  WriteAt(p, 25, 1, text.substr(0, 80));
  SetCursor(p, 25, 1);
  ShowCursor(p, true);
  PunctualSpell punctual(p);
  KeyTimeline line(p);
  const MorseCounts counts = CountsFor(line.Rate(), TimingFor(p.config.cwSpeed));
  const std::string problem = p.dev.keyer->Problem();

  // The whole text is one keying span, from its first key-down to the end
  // of its last character's last element.
  KeyingSpan span(p);
  const size_t length = text.size();
  size_t last = length;
  while (last > 0 && MorsePattern(static_cast<unsigned char>(text[last - 1])).empty()) --last;
  int column = 1;
  bool aborted = false;
  for (size_t i = 1; i <= length; ++i) {
    // Past column 40 the line scrolls so that the character being sent
    // stays in column 40, until the end of the text is on the screen.
    if (i > 40 && length > i + 39) {
      WriteAt(p, 25, 1, text.substr(i - 40, 80));
      column = 40;
    }
    SetCursor(p, 25, column);
    ++column;
    p.Present();
    if (!DrainKeyboard(p)) {
      aborted = true;
      break;
    }
    SendCharacter(p, line, span, i == last ? SpanEnd::kAfterCharacter : SpanEnd::kHeldOn, counts,
                  static_cast<unsigned char>(text[i - 1]));
  }
  span.End();
  // The text's last gap is part of its time: a text sent right after this
  // one must not start early.
  if (!aborted) AwaitDeadline(p, line);
  Blank(p, 24, 1, 80);
  Blank(p, 25, 1, 80);
  ShowNewKeyingProblem(p, problem);
}

}  // namespace kelvor
