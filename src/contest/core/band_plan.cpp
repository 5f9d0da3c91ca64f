/*
 * Converts between megahertz text and whole Hz, and finds the band a frequency belongs to.
 * BandPlan flattens the band table into one list of ranges, which BandOfFrequency searches.
 * ParseTransverter builds its offsets with ParseMegahertz, and AntennaFor applies them to a radio
 * frequency, checking each result against the band list.
 */
#include "contest/core/band_plan.h"

#include <cstdio>

#include "contest/core/bands.h"

namespace kelvor {

namespace {
constexpr int64_t kMHz = 1'000'000;
}  // namespace

// Works in integers, so no Hz is lost to rounding. "50.3145" gives whole 50 and fraction 300000 +
// 10000 + 4000 + 500, together 50314500. "144." and ".5" are accepted, a lone "." is not.
int64_t ParseMegahertz(const std::string& text) {
  if (text.empty() || text.size() > 20) return -1;
  int64_t whole = 0, fraction = 0, scale = kMHz;
  bool point = false, digits = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (!point) {
        whole = whole * 10 + (c - '0');
        if (whole > 1'000'000'000) return -1;  // far above every band; Hz would overflow
      } else {
        // Six decimals bring scale down to 1, so a seventh is refused even when it is 0.
        if (scale == 1) return -1;  // finer than 1 Hz
        scale /= 10;
        fraction += (c - '0') * scale;
      }
    } else {
      return -1;
    }
  }
  return digits ? whole * kMHz + fraction : -1;
}

const std::vector<BandEdges>& BandPlan() {
  static const std::vector<BandEdges> plan = [] {
    std::vector<BandEdges> ranges;
    for (const Band& b : kBands)
      if (b.edges) ranges.push_back({b.code, b.edges->lowHz, b.edges->highHz});
    for (const OtherBandPart& part : kOtherBandParts)
      if (part.edges)
        ranges.push_back({kBands[kOtherBand].code, part.edges->lowHz, part.edges->highHz});
    return ranges;
  }();
  return plan;
}

char BandOfFrequency(int64_t hz) {
  for (const BandEdges& b : BandPlan())
    if (hz >= b.lowHz && hz <= b.highHz) return b.code;
  return 0;
}

std::optional<Transverter> ParseTransverter(const std::string& text) {
  const size_t a = text.find(':');
  const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
  // The code must be exactly one character. A third colon stays in the LO text, where
  // ParseMegahertz rejects it.
  if (a != 1 || b == std::string::npos) return std::nullopt;
  char code = text[0];
  if (code >= 'a' && code <= 'z') code = char(code - 32);
  if (BandIndex(code) < 0) return std::nullopt;
  const int64_t ifHz = ParseMegahertz(text.substr(a + 1, b - a - 1));
  const int64_t loHz = ParseMegahertz(text.substr(b + 1));
  if (ifHz <= 0 || loHz <= 0) return std::nullopt;
  return Transverter{code, ifHz, loHz};
}

AntennaFrequency AntennaFor(int64_t radioHz, const std::vector<Transverter>& transverters,
                            char currentBand) {
  std::vector<AntennaFrequency> meanings;
  for (const Transverter& t : transverters) {
    if (radioHz < t.ifHz || radioHz > t.ifHz + kTransverterIfSpan) continue;
    const int64_t out = radioHz + t.loHz;
    // A sum outside the transverter's own band is dropped. With "E:144:1152", 144.1 MHz becomes
    // 1296.1 MHz, which is in E.
    if (BandOfFrequency(out) == t.band) meanings.push_back({out, t.band});
  }
  // Added last, so that front() prefers a transverter. In the example above, 144.1 MHz is also in
  // B and is taken as B only when that is the current band.
  if (char own = BandOfFrequency(radioHz)) meanings.push_back({radioHz, own});
  if (meanings.empty()) return {radioHz, 0};
  for (const AntennaFrequency& m : meanings)
    if (m.band == currentBand) return m;
  return meanings.front();
}

std::string MegahertzText(int64_t hz, size_t width) {
  char buf[32];
  // Drops one decimal at a time until the text fits: at width 9, 241000.100 becomes 241000.10.
  for (int decimals = 3; decimals >= 0; --decimals) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(hz) / double(kMHz));
    if (std::string(buf).size() <= width) break;
  }
  return buf;
}

std::string ExactMegahertz(int64_t hz) {
  char text[32];
  // The remainder is padded to six digits, as 1 Hz must read .000001; the loop below then trims
  // 50.314500 to 50.3145.
  std::snprintf(text, sizeof text, "%lld.%06lld", (long long)(hz / kMHz), (long long)(hz % kMHz));
  std::string out = text;
  while (out.size() > out.find('.') + 4 && out.back() == '0') out.pop_back();
  return out;
}

}  // namespace kelvor
