// Sending one character: its elements, the gaps inside it and the gap
// after it, with the sidetone when it is on. Shared by both sending modes.
#pragma once
#include <functional>

#include "screens/morse/key_line.h"
#include "screens/morse/morse_timing.h"

namespace kelvor {
class Program;

// Where the keying span a character's elements are keyed in ends.
enum class SpanEnd {
  kAfterCharacter,  // after its last element: the gap after it holds nothing
  kHeldOn,          // held on into the next character
};

// The span is begun before the first element's key-down. afterElement runs
// after each element (keyboard sending polls there); it returns false to
// stop at once, before the character's gap, ending the span. Returns false
// when stopped that way.
bool SendCharacter(Program& p, KeyTimeline& line, KeyingSpan& span, SpanEnd end,
                   const MorseCounts& counts, unsigned char c,
                   const std::function<bool()>& afterElement = {});

// The sidetone's pitch and the longest tone one element may start.
constexpr int kSidetoneHz = 1000;
constexpr double kElementToneLimit = 182 / 18.2;  // 182 timer ticks: 10 s

}  // namespace kelvor
