#include "contest/core/logged_calls.h"

#include <algorithm>

namespace kelvor {

void LoggedCalls::Add(std::string_view call) {
  if (call.empty() || atStart_.Find(call)) return;
  auto it = std::lower_bound(added_.begin(), added_.end(), call);
  if (it == added_.end() || *it != call) added_.insert(it, std::string(call));
}

void LoggedCalls::Containing(std::string_view piece, size_t limit,
                             std::vector<std::string>& out) const {
  if (piece.empty() || limit == 0) return;
  std::vector<uint32_t> ids;
  atStart_.Containing(piece, limit, ids);
  std::vector<std::string> added;
  for (const std::string& call : added_) {
    if (added.size() == limit) break;
    if (call.find(piece) != std::string::npos) added.push_back(call);
  }
  // Both in byte order, no call in both: the first `limit` of the two.
  size_t i = 0, j = 0;
  while (limit > 0 && (i < ids.size() || j < added.size())) {
    const bool fromStart =
        j == added.size() || (i < ids.size() && atStart_.Call(ids[i]) < std::string_view(added[j]));
    out.emplace_back(fromStart ? std::string(atStart_.Call(ids[i++])) : std::move(added[j++]));
    --limit;
  }
}

}  // namespace kelvor
