/*
 * Packs the stations into joined strings and parallel arrays, and answers questions about them by
 * id. The builder adds one entry to each array per station, so one position serves them all.
 * Finish indexes the calls, and lineOf_ then leads from an index id to that position.
 */
#include "screens/stations/known_stations.h"

#include <cstring>

namespace kelvor {

namespace {
// With ends 4 and 9, piece 1 is the five characters from 4; equal neighbours give an empty piece.
std::string_view Slice(const std::string& text, const std::vector<uint32_t>& ends, size_t i) {
  const uint32_t from = i == 0 ? 0 : ends[i - 1];
  return std::string_view(text).substr(from, ends[i] - from);
}
}  // namespace

std::string_view KnownStations::GridOf(uint32_t id) const {
  const std::array<char, 6>& g = grids_[lineOf_[id]];
  return g[0] ? std::string_view(g.data(), 4) : std::string_view();
}

std::string_view KnownStations::LocatorOf(uint32_t id) const {
  const std::array<char, 6>& g = grids_[lineOf_[id]];
  return g[4] ? std::string_view(g.data(), g.size()) : std::string_view();
}

std::string_view KnownStations::TextOf(uint32_t id) const {
  return Slice(texts_, textEnds_, lineOf_[id]);
}

void KnownStationsBuilder::Add(std::string_view call, std::string_view grid,
                               std::string_view text) {
  calls_.append(call);
  callEnds_.push_back(uint32_t(calls_.size()));
  texts_.append(text);
  textEnds_.push_back(uint32_t(texts_.size()));
  std::array<char, 6> g{};
  if (grid.size() == 4 || grid.size() == 6) std::memcpy(g.data(), grid.data(), grid.size());
  grids_.push_back(g);
}

std::shared_ptr<KnownStations> KnownStationsBuilder::Finish() {
  std::vector<std::string_view> calls;
  calls.reserve(callEnds_.size());
  // These views point into calls_, which must not change until the index is built.
  for (size_t i = 0; i < callEnds_.size(); ++i) calls.push_back(Slice(calls_, callEnds_, i));
  auto known = std::make_shared<KnownStations>();
  known->calls_ = CallIndex(calls, &known->lineOf_);
  known->grids_ = std::move(grids_);
  known->textEnds_ = std::move(textEnds_);
  known->texts_ = std::move(texts_);
  return known;
}

}  // namespace kelvor
