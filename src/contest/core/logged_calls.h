// The calls the log holds, kept in memory for the partial check of the
// call field: those of the log at the start, indexed like the lists, and
// those of every contact logged or corrected since.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "contest/core/call_index.h"

namespace kelvor {

class LoggedCalls {
 public:
  // The calls of the log as the start found it.
  void Start(const std::vector<std::string_view>& calls) { atStart_ = CallIndex(calls); }
  void Add(std::string_view call);
  // Appends to `out` the first `limit` calls (in byte order) that contain
  // `piece`.
  void Containing(std::string_view piece, size_t limit, std::vector<std::string>& out) const;

 private:
  CallIndex atStart_;
  // A contest adds a few thousand calls at most: read whole on each search.
  std::vector<std::string> added_;  // sorted, each once, none of atStart_
};

}  // namespace kelvor
