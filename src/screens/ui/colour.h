// Colour elements 1..8 through the colour scheme chosen at start-up.
#pragma once
#include <cstdint>

namespace kelvor {
class Program;

enum class ColourScheme { kDefault, kMonochrome, kThird };

void LoadColourScheme(Program& p, ColourScheme scheme);
// Selects element e (negative: foreground and background exchanged; 0: the
// previous element). Hands the previous element back in e.
void SetColour(Program& p, int16_t& e);
// SetColour for a constant element when the previous one is not wanted.
void UseColour(Program& p, int e);
}  // namespace kelvor
