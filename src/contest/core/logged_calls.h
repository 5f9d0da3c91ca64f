// The calls the log holds, kept in memory for the partial check of the
// call field: those of the log at the start, indexed like the lists, and
// those of every contact logged or corrected since.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "contest/core/call_index.h"
#include "contest/core/records.h"

namespace kelvor {

class LoggedCalls {
 public:
  // The calls of the log as the start found it.
  void Start(const std::vector<std::string_view>& calls) { atStart_ = CallIndex(calls); }
  void Add(std::string_view call);

  // The contest-log service's contacts as they go in and out of the log.
  void Logged(const QsoRecord& q);
  void Unlogged(const QsoRecord& q);

  // Every contact's key 1 (station grid, call, band, grid), once the log's
  // were handed over whole (in key order): the worked marks of the partial
  // check are read here rather than from the log, which on a server would
  // cost a round trip a call on every key. The news of another
  // workstation's change hands them over again.
  void KeepKeys(const std::vector<std::string>& keys1);
  bool KeepsKeys() const { return keeping_; }
  // A contact of the station grid, call and band (key 1's first 15 bytes).
  bool Worked(std::string_view stationCallBand) const;
  // Appends to `out` the first `limit` calls (in byte order) that contain
  // `piece`.
  void Containing(std::string_view piece, size_t limit, std::vector<std::string>& out) const;

 private:
  CallIndex atStart_;
  // A contest adds a few thousand calls at most: read whole on each search.
  std::vector<std::string> added_;  // sorted, each once, none of atStart_
  using Key1 = std::array<char, 19>;
  std::vector<Key1> keys1_;  // sorted
  bool keeping_ = false;
};

}  // namespace kelvor
