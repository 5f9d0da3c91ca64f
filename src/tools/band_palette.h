// The one set of band colours of the report page, used by every picture
// and legend on it. Seven colours of Okabe and Ito's palette, which readers
// with any common colour-vision deficiency tell apart and which stay apart
// in greyscale print as light, middle and dark; the bands above the
// seventh take the same colours again with white hatching, so no two bands
// look alike.
#pragma once
#include <string>

namespace kelvor {

struct BandPaint {
  const char* colour;  // "#rrggbb"
  bool hatched;
};

// Band index 0..12.
BandPaint PaintOfBand(int band);
// The SVG fill of a band: its colour, or the pattern of its hatching.
std::string BandFill(int band);
// The fill of a square worked on any band, on the map of all bands.
inline constexpr const char* kAnyBandColour = "#3d3d3d";

// The patterns BandFill names, for one <defs> of the page.
std::string BandPatterns();

}  // namespace kelvor
