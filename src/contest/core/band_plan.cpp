#include "contest/core/band_plan.h"

#include <cstdio>

#include "contest/core/records.h"

namespace kelvor {

namespace {
constexpr int64_t kMHz = 1'000'000;
constexpr int64_t MHz(int64_t n) { return n * kMHz; }

}  // namespace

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
  static const std::vector<BandEdges> plan = {
      {'A', MHz(50), MHz(54)},
      {'B', MHz(144), MHz(148)},
      {'C', MHz(222), MHz(225)},
      {'D', MHz(420), MHz(450)},
      {'9', MHz(902), MHz(928)},
      {'E', MHz(1240), MHz(1300)},
      {'F', MHz(2300), MHz(2450)},
      {'G', MHz(3300), MHz(3500)},
      {'H', MHz(5650), MHz(5925)},
      {'I', MHz(10000), MHz(10500)},
      {'J', MHz(24000), MHz(24250)},
      {'K', MHz(47000), MHz(47200)},
      // The amateur bands above 47 GHz.
      {'L', MHz(76000), MHz(81000)},
      {'L', MHz(122250), MHz(123000)},
      {'L', MHz(134000), MHz(141000)},
      {'L', MHz(241000), MHz(250000)},
      {'L', MHz(275000), MHz(3'000'000)},
  };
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
    if (BandOfFrequency(out) == t.band) meanings.push_back({out, t.band});
  }
  if (char own = BandOfFrequency(radioHz)) meanings.push_back({radioHz, own});
  if (meanings.empty()) return {radioHz, 0};
  for (const AntennaFrequency& m : meanings)
    if (m.band == currentBand) return m;
  return meanings.front();
}

std::string MegahertzText(int64_t hz, size_t width) {
  char buf[32];
  for (int decimals = 3; decimals >= 0; --decimals) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(hz) / double(kMHz));
    if (std::string(buf).size() <= width) break;
  }
  return buf;
}

}  // namespace kelvor
