/*
 * Gives a band's display text without its code.
 */
#include "contest/core/bands.h"

namespace kelvor {

std::string BandText(int index) {
  if (index < 0 || index >= kBandCount) return std::string(8, ' ');
  // Skips the code and the character after it, leaving 8 of the label's 10.
  return std::string(kBands[index].label + 2, 8);
}

}  // namespace kelvor
