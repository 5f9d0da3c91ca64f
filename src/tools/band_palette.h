// The one set of band colours of the report page, used by every picture
// and legend on it: each band's colour and hatching of the band table.
#pragma once
#include <string>

#include "contest/core/bands.h"

namespace kelvor {

struct BandPaint {
  const char* colour;  // "#rrggbb"
  bool hatched;
};

// A band index (below 0: band 0; from kBandCount on they wrap round).
BandPaint PaintOfBand(int band);
// The SVG fill of a band: its colour, or the pattern of its hatching.
std::string BandFill(int band);
// The fill of a square worked on any band, on the map of all bands.
inline constexpr const char* kAnyBandColour = "#3d3d3d";

// The patterns BandFill names, for one <defs> of the page.
std::string BandPatterns();

}  // namespace kelvor
