// The table of rules.
#include "contest/core/logging_rules.h"

#include <cctype>
#include <cstring>

#include "base/geo/locator_distance.h"

namespace kelvor {

namespace {

// Filled by position in kBands, so an entry of bandMultiplier belongs to the band at the same
// index. Multipliers(1, 2, 3) gives 1 for codes A, B and C, 2 for D and 3 for the rest.
constexpr std::array<int16_t, kBandCount> Multipliers(int16_t upTo222, int16_t at432,
                                                      int16_t above) {
  std::array<int16_t, kBandCount> m{};
  for (int b = 0; b < kBandCount; ++b) {
    const char code = kBands[b].code;
    m[size_t(b)] = (code == 'A' || code == 'B' || code == 'C') ? upTo222
                   : code == 'D'                               ? at432
                                                               : above;
  }
  return m;
}

constexpr std::array<int16_t, kBandCount> kNoMultipliers = Multipliers(1, 1, 1);

// The first row must stay the default: DefaultRules returns it by position, and RulesOf falls back
// on it.
constexpr LoggingRules kRules[] = {
    {"ARRL-VHF", "grid squares per band, the band table's points (the default)", false, false, 0, 0,
     kNoMultipliers, false},
    {"IARU-R1", "IARU Region 1: report, serial and locator, 1 point per km plus 1", true, false, 1,
     1, kNoMultipliers, false},
    {"R1-BANDS", "Region 1 rules with band multipliers: x1 up to 222 MHz, x2 432 MHz, x3 above",
     true, false, 1, 1, Multipliers(1, 2, 3), false},
    {"VHF-MULTI",
     "grid squares per band, one signal a band: a second workstation on a band is asked", false,
     false, 0, 0, kNoMultipliers, true},
};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Only trailing blanks go; text of nothing but blanks becomes empty.
std::string Trimmed(const std::string& s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

}  // namespace

int64_t DistancePoints(const LoggingRules& rules, double km) {
  // With kmPoints 1 and basePoints 1, 100 whole kilometres make 101 points; rows with both at 0
  // give 0 at any distance.
  return WholeKm(km) * rules.kmPoints + rules.basePoints;
}

std::string StationLocator(const ContestConfig& c) {
  return GetTrimmed(c.stationGrid) + GetTrimmed(c.stationSubsquare);
}

std::span<const LoggingRules> AllRules() { return kRules; }

const LoggingRules& DefaultRules() { return kRules[0]; }

// The pointer is into the constant table, so it stays valid for the whole run and can be compared
// by address.
const LoggingRules* RulesNamed(std::string_view name) {
  for (const LoggingRules& r : kRules)
    if (SameName(name, r.name)) return &r;
  return nullptr;
}

const LoggingRules& RulesOf(const ContestConfig& c) {
  // Blanks at the end are cut first because SameName needs equal lengths. A blank name becomes
  // empty, matches no row and so gives the default.
  const LoggingRules* r = RulesNamed(Trimmed(GetText(c.rules)));
  return r ? *r : DefaultRules();
}

void SetRules(ContestConfig& c, const LoggingRules& rules) {
  // The default is recognised by its address, not its name, and stored as blank, which RulesOf
  // reads back as the default.
  SetText(c.rules, &rules == &DefaultRules() ? std::string() : std::string(rules.name));
}

}  // namespace kelvor
