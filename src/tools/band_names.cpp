/*
 * Finds the names the exports print for a band and words the messages about the Other band. An
 * ordinary index is looked up in kBands; kOtherBand is looked up in kOtherBandParts by the
 * designator the operator gave. A part without a Cabrillo designator matches nothing and is not
 * offered as a choice.
 */
#include "tools/band_names.h"

#include <vector>

#include "tools/sections.h"

namespace kelvor {

namespace {

// Whether a part of the Other band is the one a designator names.
bool Names(const OtherBandPart& part, const std::string& designator) {
  // The null test comes first because a std::string must not be compared with a null pointer.
  return part.cabrillo && designator == part.cabrillo;
}

}  // namespace

bool OtherBandDesignator(const std::string& designator) {
  for (const OtherBandPart& part : kOtherBandParts)
    if (Names(part, designator)) return true;
  return false;
}

std::string OtherBandChoices() {
  std::vector<std::string> designators;
  for (const OtherBandPart& part : kOtherBandParts)
    if (part.cabrillo) designators.push_back(part.cabrillo);
  return ChoiceList(designators);
}

std::optional<BandNames> NamesOfBand(int band, const std::string& otherBand) {
  if (band == kOtherBand) {
    // These parts have no category name of their own here, so the designator serves as both.
    for (const OtherBandPart& part : kOtherBandParts)
      if (Names(part, otherBand)) return BandNames{part.cabrillo, part.cabrillo, part.adif};
    return std::nullopt;
  }
  if (band < 0 || band >= kBandCount) return std::nullopt;
  const Band& b = kBands[band];
  return BandNames{b.cabrillo, b.category, b.adif};
}

void WarnOtherBandLeftOut(std::ostream& warnings, int count, const char* format) {
  if (count == 0) return;
  warnings << "kelvor: warning: " << count << (count == 1 ? " contact" : " contacts")
           << " on the Other band left out of the " << format << " file; give --other-band ("
           << OtherBandChoices() << ") to include " << (count == 1 ? "it" : "them") << "\n";
}

}  // namespace kelvor
