// Which band a frequency is in, by the edges of the band table (bands.h),
// and the transverters that turn a radio's frequency into the one the
// antenna sees.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvor {

// One band's edges in Hz, both included.
struct BandEdges {
  char code;
  int64_t lowHz;
  int64_t highHz;
};

// Every range a frequency may fall in with its band code: the bands in
// band-index order, then the Other band's parts.
const std::vector<BandEdges>& BandPlan();

// The band code of a frequency; 0 outside every band the contests allow.
char BandOfFrequency(int64_t hz);

// A transverter: radio frequencies from ifHz up to ifHz + kTransverterIfSpan
// go out at radio + loHz on band `band`.
struct Transverter {
  char band = 0;
  int64_t ifHz = 0;
  int64_t loHz = 0;
};
constexpr int64_t kTransverterIfSpan = 4'000'000;

// Decimal megahertz ("144.174", "50.314500") to Hz, exactly; -1 when not
// a plain positive number or finer than 1 Hz.
int64_t ParseMegahertz(const std::string& text);

// "E:144:1152" (band code, IF and LO in MHz); nullopt if malformed.
std::optional<Transverter> ParseTransverter(const std::string& text);

// The frequency the antenna sees and the band to log (0 when outside every
// band). A radio frequency that means several bands (two transverters on
// one IF, or a transverter's IF inside a band the radio works itself) is
// taken as `currentBand` where that is one of them, else as the first
// transverter given, else as the radio's own band.
struct AntennaFrequency {
  int64_t hz = 0;
  char band = 0;
};
AntennaFrequency AntennaFor(int64_t radioHz, const std::vector<Transverter>& transverters,
                            char currentBand);

// "1296.100": MHz to the kHz, at most `width` characters (fewer decimals
// for the highest bands).
std::string MegahertzText(int64_t hz, size_t width = 9);

// MHz to the Hz, without the zeros that end the fraction but three:
// "144.174", "50.3145", "10368.100001". ParseMegahertz reads it back.
std::string ExactMegahertz(int64_t hz);

}  // namespace kelvor
