// What each band is called in a Cabrillo QSO line, in CATEGORY-BAND and in
// ADIF, as the band table says. The logger's "Other" band has no name of
// its own: the operator says which band above 47 GHz it was (--other-band).
#pragma once
#include <optional>
#include <ostream>
#include <string>

#include "contest/core/bands.h"

namespace kelvor {

struct BandNames {
  const char* cabrillo;  // QSO line
  const char* category;  // CATEGORY-BAND
  const char* adif;      // BAND; nullptr where ADIF has none (light)
};

// True for the designators the Other band may be given: 75G, 122G, 134G,
// 241G and LIGHT.
bool OtherBandDesignator(const std::string& designator);

// "75G, 122G, 134G, 241G or LIGHT", for messages.
std::string OtherBandChoices();

// The names of a band index; nothing for the Other band when otherBand
// (a designator, or empty) does not name it.
std::optional<BandNames> NamesOfBand(int band, const std::string& otherBand);

// One warning for the count contacts on the Other band left out of the
// file of format ("Cabrillo", "ADIF") for want of --other-band.
void WarnOtherBandLeftOut(std::ostream& warnings, int count, const char* format);

}  // namespace kelvor
