#include "screens/morse/morse_character.h"

#include "contest/core/program.h"
#include "screens/morse/morse_table.h"

namespace kelvor {

bool SendCharacter(Program& p, KeyTimeline& line, KeyingSpan& span, SpanEnd end,
                   const MorseCounts& counts, unsigned char c,
                   const std::function<bool()>& afterElement) {
  std::string_view pattern = MorsePattern(c);
  if (pattern.empty()) {
    if (end == SpanEnd::kAfterCharacter) span.End();  // a gap has no element to end
    KeyLine(p, line, counts.wordGap, kKeyUp);
    return true;
  }
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Before the wait for the key-down, so that the wait ends on time.
    span.Begin();
    bool tone = p.switches.sidetoneOn;
    if (tone) {
      // The tone starts with the key, not when the gap before it hands over.
      AwaitDeadline(p, line);
      p.dev.speaker->Start(kSidetoneHz, kElementToneLimit);
    }
    KeyLine(p, line, pattern[i] == '.' ? counts.dit : counts.dah, kKeyDown);
    if (tone) p.dev.speaker->Stop();
    if (i + 1 < pattern.size())
      KeyLine(p, line, counts.dit, kKeyUp);
    else if (end == SpanEnd::kAfterCharacter)
      span.End();
    if (afterElement && !afterElement()) {
      span.End();
      return false;
    }
  }
  KeyLine(p, line, counts.charGap, kKeyUp);
  return true;
}

}  // namespace kelvor
