#include "tools/band_names.h"

#include <vector>

namespace kelvor {

namespace {

// The parts of the Other band an export can name.
std::vector<const OtherBandPart*> Designated() {
  std::vector<const OtherBandPart*> parts;
  for (const OtherBandPart& part : kOtherBandParts)
    if (part.cabrillo) parts.push_back(&part);
  return parts;
}

}  // namespace

bool OtherBandDesignator(const std::string& designator) {
  for (const OtherBandPart* part : Designated())
    if (designator == part->cabrillo) return true;
  return false;
}

std::string OtherBandChoices() {
  const std::vector<const OtherBandPart*> parts = Designated();
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += i + 1 == parts.size() ? " or " : ", ";
    out += parts[i]->cabrillo;
  }
  return out;
}

std::optional<BandNames> NamesOfBand(int band, const std::string& otherBand) {
  if (band == kOtherBand) {
    for (const OtherBandPart* part : Designated())
      if (otherBand == part->cabrillo) return BandNames{part->cabrillo, part->cabrillo, part->adif};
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
