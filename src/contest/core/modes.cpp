/*
 * Looks modes up in the kModes table and steps from one to the next. The lookups by number, log
 * digit and radio reading share one linear scan, which returns a pointer into the static table or
 * nullptr.
 */
#include "contest/core/modes.h"

#include <iterator>

namespace kelvor {

namespace {

// Numbers and log digits tell the rows apart; 0 is no mode.
constexpr bool RowsAreDistinct() {
  // Runs at compile time through the static_assert, so a clashing row stops the build. The rig
  // column is left out: rows may share kOther.
  for (size_t i = 0; i < std::size(kModes); ++i) {
    if (kModes[i].number == 0 || std::char_traits<char>::length(kModes[i].screen) != 3)
      return false;
    for (size_t j = i + 1; j < std::size(kModes); ++j)
      if (kModes[i].number == kModes[j].number || kModes[i].logDigit == kModes[j].logDigit)
        return false;
  }
  return true;
}
static_assert(RowsAreDistinct(), "each mode needs its own number, digit and 3-character text");

template <class Match>
const Mode* FindRow(Match match) {
  for (const Mode& m : kModes)
    if (match(m)) return &m;
  return nullptr;
}
}  // namespace

const Mode* FindMode(int number) {
  return FindRow([&](const Mode& m) { return m.number == number; });
}

const Mode* ModeOfLogDigit(char c) {
  return FindRow([&](const Mode& m) { return m.logDigit == c; });
}

const Mode* ModeOfRig(RigMode rig) {
  // The DIG row holds kOther too, so without this test such a reading would come back as DIG.
  if (rig == RigMode::kOther) return nullptr;  // a reading of none of them
  return FindRow([&](const Mode& m) { return m.rig == rig; });
}

std::string ModeText(int number) {
  const Mode* m = FindMode(number);
  return m ? m->screen : "   ";
}

ModeCycle ModeCycle::Standard() {
  ModeCycle cycle;
  for (const Mode& m : kModes)
    if (m.cycled) cycle.Add(m.number);
  return cycle;
}

uint8_t NextMode(uint8_t number, const ModeCycle& cycle) {
  constexpr size_t n = std::size(kModes);
  const Mode* here = FindMode(number);
  // From a number without a row the search starts before the first row.
  const size_t from = here ? size_t(here - kModes) + 1 : 0;
  // The n-th step lands on the starting row again, so a mode alone in the cycle returns itself.
  for (size_t step = 0; step < n; ++step) {
    // From SSB (row 3) the search starts at row 4, DIG; if that is not in the cycle, (4 + 1) % 5
    // wraps to AM.
    const Mode& m = kModes[(from + step) % n];
    if (cycle.Has(m.number)) return m.number;
  }
  return number;
}

}  // namespace kelvor
