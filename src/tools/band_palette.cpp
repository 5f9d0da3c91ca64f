#include "tools/band_palette.h"

namespace kelvor {

namespace {
// Orange, sky blue, bluish green, yellow, blue, vermillion, reddish purple.
// Black, the palette's eighth, is kept for text and the station marks.
constexpr const char* kColours[] = {"#E69F00", "#56B4E9", "#009E73", "#F0E442",
                                    "#0072B2", "#D55E00", "#CC79A7"};
constexpr int kSolid = 7;
}  // namespace

BandPaint PaintOfBand(int band) {
  const int b = band < 0 ? 0 : band % 13;
  return {kColours[b % kSolid], b >= kSolid};
}

std::string BandFill(int band) {
  const BandPaint paint = PaintOfBand(band);
  if (!paint.hatched) return paint.colour;
  return "url(#band-" + std::to_string(band) + ")";
}

std::string BandPatterns() {
  std::string out;
  for (int b = 0; b < 13; ++b) {
    const BandPaint paint = PaintOfBand(b);
    if (!paint.hatched) continue;
    const std::string id = "band-" + std::to_string(b);
    out += "<pattern id=\"" + id +
           "\" patternUnits=\"userSpaceOnUse\" width=\"6\" height=\"6\" "
           "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"" +
           paint.colour + "\"/><rect width=\"2\" height=\"6\" fill=\"#ffffff\"/></pattern>";
  }
  return out;
}

}  // namespace kelvor
