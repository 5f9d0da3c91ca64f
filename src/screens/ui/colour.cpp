#include "screens/ui/colour.h"

#include "contest/core/program.h"

namespace kelvor {

namespace {
// Foreground, background pairs of elements 1..8.
constexpr int kDefault[16] = {2, 1, 10, 1, 12, 0, 14, 0, 12, 1, 14, 6, 14, 0, 14, 4};
constexpr int kMonochrome[16] = {7, 0, 15, 0, 7, 0, 15, 0, 7, 0, 0, 15, 15, 7, 0, 7};
constexpr int kThird[16] = {2, 0, 4, 0, 2, 0, 4, 0, 4, 0, 0, 2, 4, 1, 0, 2};

uint8_t Attribute(int fg, int bg) { return uint8_t((bg & 15) << 4 | (fg & 15)); }
}  // namespace

void LoadColourScheme(Program& p, ColourScheme scheme) {
  const int* t = scheme == ColourScheme::kMonochrome ? kMonochrome
                 : scheme == ColourScheme::kThird    ? kThird
                                                     : kDefault;
  for (int e = 1; e <= 8; ++e) {
    p.colour.fg[e] = t[2 * (e - 1)];
    p.colour.bg[e] = t[2 * (e - 1) + 1];
  }
}

void SetColour(Program& p, int16_t& e) {
  ColourState& c = p.colour;
  int element = e;
  if (element == 0) {
    element = c.previous;
    c.current = c.previous;
  } else {
    c.previous = c.current;
    c.current = element;
  }
  int idx = element < 0 ? -element : element;
  if (idx >= 1 && idx <= 8) {
    c.attr = element >= 0 ? Attribute(c.fg[idx], c.bg[idx]) : Attribute(c.bg[idx], c.fg[idx]);
  }
  e = int16_t(c.previous);
}

void UseColour(Program& p, int e) {
  int16_t v = int16_t(e);
  SetColour(p, v);
}

}  // namespace kelvor
