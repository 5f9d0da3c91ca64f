#include "tools/sections.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace kelvor {

namespace {

struct StateSections {
  std::string_view state;
  std::vector<std::string_view> sections;
};

// The codes whose sections are not the code itself: the states and the
// province split into sections, and the codes a section takes in with
// others. "KN" of the first setups is no postal code: its section cannot
// be told.
const std::vector<StateSections>& Exceptions() {
  static const std::vector<StateSections> kTable = {
      {"CA", {"EB", "LAX", "ORG", "SB", "SCV", "SDG", "SF", "SJV", "SV"}},
      {"FL", {"NFL", "SFL", "WCF"}},
      {"MA", {"EMA", "WMA"}},
      {"NJ", {"NNJ", "SNJ"}},
      {"NY", {"ENY", "NLI", "NNY", "WNY"}},
      {"PA", {"EPA", "WPA"}},
      {"TX", {"NTX", "STX", "WTX"}},
      {"WA", {"EWA", "WWA"}},
      {"ON", {"GH", "ONE", "ONN", "ONS"}},
      {"DC", {"MDC"}},
      {"MD", {"MDC"}},
      {"HI", {"PAC"}},
      {"NT", {"TER"}},
      {"NU", {"TER"}},
      {"YT", {"TER"}},
  };
  return kTable;
}

// The sponsor's list: the 71 ARRL sections, then the 14 of RAC.
constexpr std::string_view kSections[] = {
    "CT",  "EMA", "ME",  "NH",  "RI",  "VT", "WMA", "ENY", "NLI", "NNJ", "NNY", "SNJ", "WNY",
    "DE",  "EPA", "MDC", "WPA", "AL",  "GA", "KY",  "NC",  "NFL", "PR",  "SC",  "SFL", "TN",
    "VA",  "VI",  "WCF", "AR",  "LA",  "MS", "NM",  "NTX", "OK",  "STX", "WTX", "EB",  "LAX",
    "ORG", "PAC", "SB",  "SCV", "SDG", "SF", "SJV", "SV",  "AK",  "AZ",  "EWA", "ID",  "MT",
    "NV",  "OR",  "UT",  "WWA", "WY",  "MI", "OH",  "WV",  "IL",  "IN",  "WI",  "CO",  "IA",
    "KS",  "MN",  "MO",  "ND",  "NE",  "SD", "AB",  "BC",  "GH",  "MB",  "NB",  "NL",  "NS",
    "ONE", "ONN", "ONS", "PE",  "QC",  "SK", "TER",
};

}  // namespace

bool IsSection(const std::string& s) {
  for (std::string_view c : kSections)
    if (s == c) return true;
  return false;
}

std::vector<std::string> SectionsOfState(const std::string& state) {
  for (const StateSections& s : Exceptions())
    if (s.state == state) return {s.sections.begin(), s.sections.end()};
  if (state.size() == 2 && IsSection(state)) return {state};
  return {};
}

namespace {
// Levenshtein distance: the letters to insert, delete or change.
size_t Distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}
}  // namespace

std::vector<std::string> NearestSections(const std::string& text, size_t most) {
  size_t best = SIZE_MAX;
  for (std::string_view c : kSections) best = std::min(best, Distance(text, c));
  std::vector<std::string> nearest;
  for (std::string_view c : kSections)
    if (Distance(text, c) == best && nearest.size() < most) nearest.emplace_back(c);
  return nearest;
}

std::string ChoiceList(const std::vector<std::string>& choices, const char* last) {
  std::string out;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) out += i + 1 == choices.size() ? last : ", ";
    out += choices[i];
  }
  return out;
}

}  // namespace kelvor
