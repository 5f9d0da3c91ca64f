// The stations known before the contest: a call-history list (call, grid,
// a line of text) and a check-partial list (calls only), read once at the
// start and never changed.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contest/core/call_index.h"

namespace kelvor {

class KnownStations {
 public:
  const CallIndex& calls() const { return calls_; }
  std::optional<uint32_t> Find(std::string_view call) const { return calls_.Find(call); }
  // The history's grid square of a call (4 characters), empty when none.
  std::string_view GridOf(uint32_t id) const;
  // Its six-character locator, empty when the history gives only the
  // square (or nothing).
  std::string_view LocatorOf(uint32_t id) const;
  // The history's text of a call, in code page 437; empty when none.
  std::string_view TextOf(uint32_t id) const;

  // Lines of each list that were skipped as malformed, and the one line
  // the start-up shows about them and about a list that gave no station
  // (empty when all is well).
  size_t skippedHistory = 0, skippedCheckPartial = 0;
  std::string skippedNote;

 private:
  friend class KnownStationsBuilder;
  CallIndex calls_;
  // By the station's line among those read (lineOf_ by id): the lines stay
  // in the order read, nothing is copied to sort them.
  std::vector<uint32_t> lineOf_;
  // The square, then the subsquare's letters; '\0' first: none, '\0'
  // fifth: the square alone.
  std::vector<std::array<char, 6>> grids_;
  std::vector<uint32_t> textEnds_;  // into texts_
  std::string texts_;
};

// Collects the stations as the lists are read; a call's first line wins,
// so the history, read first, wins over the check-partial list.
class KnownStationsBuilder {
 public:
  // call: upper case, a plausible call; grid: empty, 4 or 6 characters.
  void Add(std::string_view call, std::string_view grid, std::string_view text);
  std::shared_ptr<KnownStations> Finish();

 private:
  std::string calls_, texts_;
  std::vector<uint32_t> callEnds_, textEnds_;
  std::vector<std::array<char, 6>> grids_;
};

}  // namespace kelvor
