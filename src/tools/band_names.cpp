#include "tools/band_names.h"

#include <array>

namespace kelvor {

namespace {

constexpr std::array<BandNames, 12> kBands{{
    {"50", "6M", "6m"},
    {"144", "2M", "2m"},
    {"222", "222", "1.25m"},
    {"432", "432", "70cm"},
    {"902", "902", "33cm"},
    {"1.2G", "1.2G", "23cm"},
    {"2.3G", "2.3G", "13cm"},
    {"3.4G", "3.4G", "9cm"},
    {"5.7G", "5.7G", "6cm"},
    {"10G", "10G", "3cm"},
    {"24G", "24G", "1.25cm"},
    {"47G", "47G", "6mm"},
}};

// Cabrillo's bands above 47 GHz with the ADIF band that holds each; light
// lies far above ADIF's highest band.
constexpr std::array<BandNames, 5> kAbove47G{{
    {"75G", "75G", "4mm"},
    {"122G", "122G", "2.5mm"},
    {"134G", "134G", "2mm"},
    {"241G", "241G", "1mm"},
    {"LIGHT", "LIGHT", nullptr},
}};

}  // namespace

bool OtherBandDesignator(const std::string& designator) {
  for (const BandNames& b : kAbove47G)
    if (designator == b.cabrillo) return true;
  return false;
}

std::optional<BandNames> NamesOfBand(int band, const std::string& otherBand) {
  if (band >= 0 && band < int(kBands.size())) return kBands[size_t(band)];
  if (band == kOtherBand)
    for (const BandNames& b : kAbove47G)
      if (otherBand == b.cabrillo) return b;
  return std::nullopt;
}

void WarnOtherBandLeftOut(std::ostream& warnings, int count, const char* format) {
  if (count == 0) return;
  warnings << "kelvor: warning: " << count << (count == 1 ? " contact" : " contacts")
           << " on the Other band left out of the " << format
           << " file; give --other-band (75G, 122G, 134G, 241G or LIGHT) to include "
           << (count == 1 ? "it" : "them") << "\n";
}

}  // namespace kelvor
