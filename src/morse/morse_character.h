// Sending one character: its elements, the gaps inside it and the gap
// after it, with the sidetone when it is on. Shared by both sending modes.
#pragma once
#include <functional>

#include "morse/key_line.h"
#include "morse/morse_timing.h"

namespace kelvor {
class Program;

// afterElement runs after each element (keyboard sending polls there); it
// returns false to stop at once, before the character's gap. Returns false
// when stopped that way.
bool SendCharacter(Program& p, KeyTimeline& line, const MorseCounts& counts, unsigned char c,
                   const std::function<bool()>& afterElement = {});

// The sidetone's pitch and the longest tone one element may start.
constexpr int kSidetoneHz = 1000;
constexpr double kElementToneLimit = 182 / 18.2;  // 182 timer ticks: 10 s

}  // namespace kelvor
