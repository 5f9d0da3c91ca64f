// What the setup prompts accept.
#include <string_view>

#include "app/startup.h"
#include "base/geo/grid.h"

namespace kelvor {

bool GridTest(const std::string& g) { return ValidGrid(g); }

bool StateCodeAccepted(const std::string& s) {
  // The seven original codes, then every US state and DC, then the
  // Canadian provinces and territories.
  static constexpr std::string_view kCodes[] = {
      "AL", "SC", "NC", "GA", "TN", "KN", "UT",
      "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "HI", "ID", "IL", "IN", "IA",
      "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH",
      "NJ", "NM", "NY", "ND", "OH", "OK", "OR", "PA", "RI", "SD", "TX", "VT", "VA", "WA",
      "WV", "WI", "WY",
      "AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "QC", "SK", "YT",};
  for (auto c : kCodes)
    if (s == c) return true;
  return false;
}

}  // namespace kelvor
