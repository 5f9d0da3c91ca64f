// The serial numbers a workstation sends, one run of them per band from
// 001. A number once logged is never given again: the log text keeps the
// line of every contact ever logged (a deleted one's ADD line stays with
// its DEL line after it, a correction carries its number over), so the
// highest number it shows on a band is where that band goes on.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "contest/core/bands.h"
#include "contest/core/logbook_context.h"

namespace kelvor {

class SerialNumbers {
 public:
  // The highest numbers of the log text's lines (ADD and DEL alike).
  void Take(const std::vector<std::string>& lines);
  // The same from the contest's log text: 0, or the server's status.
  [[nodiscard]] int16_t Read(const LogbookContext& book);
  // The next number of the band (1 for a band not worked).
  int32_t Next(char band) const;
  // A number has gone out in a contact logged (here or elsewhere).
  void Used(char band, int32_t serial);

 private:
  std::array<int32_t, kBandCount> highest_{};
};

}  // namespace kelvor
