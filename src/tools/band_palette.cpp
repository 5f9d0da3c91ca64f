/*
 * Gives each band its SVG fill: a plain colour, or for a hatched band a reference to a pattern,
 * which only works where the page also carries the output of BandPatterns.
 */
#include "tools/band_palette.h"

namespace kelvor {

BandPaint PaintOfBand(int band) {
  const Band& b = kBands[band < 0 ? 0 : band % kBandCount];
  return {b.colour, b.hatched};
}

std::string BandFill(int band) {
  const BandPaint paint = PaintOfBand(band);
  if (!paint.hatched) return paint.colour;
  return "url(#band-" + std::to_string(band) + ")";
}

std::string BandPatterns() {
  std::string out;
  for (int b = 0; b < kBandCount; ++b) {
    const BandPaint paint = PaintOfBand(b);
    if (!paint.hatched) continue;
    // Must stay the same as the id in BandFill's url.
    const std::string id = "band-" + std::to_string(b);
    // White stripes 2 units wide in every 6, turned by 45 degrees.
    out += "<pattern id=\"" + id +
           "\" patternUnits=\"userSpaceOnUse\" width=\"6\" height=\"6\" "
           "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"" +
           paint.colour + "\"/><rect width=\"2\" height=\"6\" fill=\"#ffffff\"/></pattern>";
  }
  return out;
}

}  // namespace kelvor
