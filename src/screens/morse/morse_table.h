// The Morse table: one pattern per character from the blank (32) to "Z"
// (90). A dot is ".", anything else in a pattern is a dash.
#pragma once
#include <string_view>

namespace kelvor {

constexpr int kMorseFirst = 32;  // the blank
constexpr int kMorseLast = 90;   // "Z"

// The pattern of c without its padding; empty for a character that is sent
// as a gap only (the blank, ":", and anything outside the table).
std::string_view MorsePattern(unsigned char c);

}  // namespace kelvor
