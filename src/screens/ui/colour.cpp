/*
 * Turns a screen element into the attribute byte kept in p.screen.colour. Loading a scheme copies
 * its pairs there, and each later selection looks its pair up in that copy. A negative element
 * takes the same pair swapped.
 */
#include "screens/ui/colour.h"

#include "contest/core/program.h"

namespace kelvor {

namespace {
constexpr int kElements = 8;

// Foreground, background pairs of the elements in their order.
constexpr int kDefault[2 * kElements] = {2, 1, 10, 1, 12, 0, 14, 0, 12, 1, 14, 6, 14, 0, 14, 4};
constexpr int kMonochrome[2 * kElements] = {7, 0, 15, 0, 7, 0, 15, 0, 7, 0, 0, 15, 15, 7, 0, 7};
constexpr int kThird[2 * kElements] = {2, 0, 4, 0, 2, 0, 4, 0, 4, 0, 0, 2, 4, 1, 0, 2};

// Background in the high four bits: foreground 14 on background 6 gives 0x6E.
uint8_t Attribute(int fg, int bg) { return uint8_t((bg & 15) << 4 | (fg & 15)); }
}  // namespace

void LoadColourScheme(Program& p, ColourScheme scheme) {
  const int* t = scheme == ColourScheme::kMonochrome ? kMonochrome
                 : scheme == ColourScheme::kThird    ? kThird
                                                     : kDefault;
  for (int e = 1; e <= kElements; ++e) {
    p.screen.colour.fg[e] = t[2 * (e - 1)];
    p.screen.colour.bg[e] = t[2 * (e - 1) + 1];
  }
}

void SetColour(Program& p, Colour& e) {
  ColourState& c = p.screen.colour;
  int element = int(e);
  if (e == Colour::kPrevious) {
    element = c.previous;
    c.current = c.previous;
  } else {
    c.previous = c.current;
    c.current = element;
  }
  int idx = element < 0 ? -element : element;
  // Element 0, as when nothing was selected before, has no pair, so attr stays as it was.
  if (idx >= 1 && idx <= kElements) {
    c.attr = element >= 0 ? Attribute(c.fg[idx], c.bg[idx]) : Attribute(c.bg[idx], c.fg[idx]);
  }
  e = Colour(c.previous);
}

void UseColour(Program& p, Colour e) { SetColour(p, e); }

Colour CurrentColour(const Program& p) { return Colour(p.screen.colour.current); }

// Only attr changes: CurrentColour still names the element selected last.
void UsePlainText(Program& p) { p.screen.colour.attr = kPlainAttribute; }

}  // namespace kelvor
