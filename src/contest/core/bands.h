// The contest bands: one row per band, in band-index order, holding
// everything the logger, its files and its tools know of a band. A band's
// index is its row: the score record's counters, the worked-grid masks'
// bits and every per-band table of figures are in this order.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvor {

// Frequencies in Hz, both edges included.
struct FrequencyRange {
  int64_t lowHz;
  int64_t highHz;
};

constexpr FrequencyRange MegahertzRange(int64_t lowMHz, int64_t highMHz) {
  return {lowMHz * 1'000'000, highMHz * 1'000'000};
}

struct Band {
  char code;                            // the log's band byte
  const char* label;                    // 10 characters, the code first: "B  144 mhz"
  const char* cabrillo;                 // QSO line; nullptr for the Other band
  const char* category;                 // CATEGORY-BAND
  const char* adif;                     // BAND
  std::optional<FrequencyRange> edges;  // none for the Other band: its parts have them
  int16_t points;                       // QSO points where a contest has no rules of its own
  // The report page's colour: seven of Okabe and Ito's palette (orange,
  // sky blue, bluish green, yellow, blue, vermillion, reddish purple),
  // which readers with any common colour-vision deficiency tell apart and
  // which stay apart in greyscale print as light, middle and dark; black,
  // the eighth, is kept for text and the station marks. The bands above
  // the seventh take them again under white hatching, so no two bands
  // look alike.
  const char* colour;  // "#rrggbb"
  bool hatched;
};

inline constexpr Band kBands[] = {
    {'A', "A   50 mhz", "50", "6M", "6m", MegahertzRange(50, 54), 1, "#E69F00", false},
    {'B', "B  144 mhz", "144", "2M", "2m", MegahertzRange(144, 148), 1, "#56B4E9", false},
    {'C', "C  220 mhz", "222", "222", "1.25m", MegahertzRange(222, 225), 2, "#009E73", false},
    {'D', "D  432 mhz", "432", "432", "70cm", MegahertzRange(420, 450), 2, "#F0E442", false},
    {'9', "9  903 mhz", "902", "902", "33cm", MegahertzRange(902, 928), 3, "#0072B2", false},
    {'E', "E 1296 mhz", "1.2G", "1.2G", "23cm", MegahertzRange(1240, 1300), 3, "#D55E00", false},
    {'F', "F 2304 mhz", "2.3G", "2.3G", "13cm", MegahertzRange(2300, 2450), 4, "#CC79A7", false},
    {'G', "G 3456 mhz", "3.4G", "3.4G", "9cm", MegahertzRange(3300, 3500), 4, "#E69F00", true},
    {'H', "H 5760 mhz", "5.7G", "5.7G", "6cm", MegahertzRange(5650, 5925), 4, "#56B4E9", true},
    {'I', "I   10 ghz", "10G", "10G", "3cm", MegahertzRange(10000, 10500), 4, "#009E73", true},
    {'J', "J   24 ghz", "24G", "24G", "1.25cm", MegahertzRange(24000, 24250), 4, "#F0E442", true},
    {'K', "K   48 ghz", "47G", "47G", "6mm", MegahertzRange(47000, 47200), 4, "#0072B2", true},
    {'L', "L    Other", nullptr, nullptr, nullptr, std::nullopt, 4, "#D55E00", true},
};

inline constexpr int kBandCount = int(std::size(kBands));

// Band index 0..kBandCount-1 of a band code, or -1.
constexpr int BandIndex(char code) {
  for (int i = 0; i < kBandCount; ++i)
    if (kBands[i].code == code) return i;
  return -1;
}

// "ABCD9EFGHIJKL": the codes in band-index order, for a field that takes
// only band codes (`kBandCodes.data()`).
inline constexpr std::array<char, kBandCount + 1> kBandCodes = [] {
  std::array<char, kBandCount + 1> codes{};
  for (int i = 0; i < kBandCount; ++i) codes[size_t(i)] = kBands[i].code;
  return codes;
}();

// The log keeps every amateur band above 47 GHz as one band, "Other"; an
// export names the one the operator says it was.
inline constexpr int kOtherBand = BandIndex('L');

struct OtherBandPart {
  const char* cabrillo;  // QSO line and CATEGORY-BAND; nullptr: none
  const char* adif;      // BAND; nullptr: none (light lies far above ADIF's bands)
  std::optional<FrequencyRange> edges;
};

inline constexpr OtherBandPart kOtherBandParts[] = {
    {"75G", "4mm", MegahertzRange(76000, 81000)},
    {"122G", "2.5mm", MegahertzRange(122250, 123000)},
    {"134G", "2mm", MegahertzRange(134000, 141000)},
    {"241G", "1mm", MegahertzRange(241000, 250000)},
    {nullptr, "submm", MegahertzRange(275000, 3'000'000)},
    {"LIGHT", nullptr, std::nullopt},
};

// "  50 mhz" etc.: characters 3..10 of the band's label; blanks for an
// index that is no band.
std::string BandText(int index);

// Every row's label begins with its code, the codes are unique, and only
// the Other band lacks its own names and edges.
static_assert([] {
  for (int i = 0; i < kBandCount; ++i) {
    const Band& b = kBands[i];
    const bool other = i == kOtherBand;
    if (std::string_view(b.label).size() != 10 || b.label[0] != b.code) return false;
    if (BandIndex(b.code) != i) return false;
    if (other != (b.cabrillo == nullptr) || other != !b.edges) return false;
  }
  return true;
}());
static_assert(kBandCount <= 16, "a worked-grid mask holds a bit per band in 16 bits");

}  // namespace kelvor
