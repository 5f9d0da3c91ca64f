/*
 * Keeps two sorted views of the log in memory: its calls, for searching by a piece, and its key 1
 * values, for telling what was worked. Logged feeds both, but the keys only after KeepKeys has
 * handed over the full set. Every insertion goes in at its sorted place, because the lookups are
 * binary searches and Containing merges in order.
 */
#include "contest/core/logged_calls.h"

#include <algorithm>
#include <cstring>

namespace kelvor {

void LoggedCalls::Add(std::string_view call) {
  if (call.empty() || atStart_.Find(call)) return;
  auto it = std::lower_bound(added_.begin(), added_.end(), call);
  if (it == added_.end() || *it != call) added_.insert(it, std::string(call));
}

namespace {

template <class Key>
Key KeyOf(std::string_view bytes) {
  Key k;
  k.fill(' ');
  std::memcpy(k.data(), bytes.data(), std::min(bytes.size(), k.size()));
  return k;
}

}  // namespace

void LoggedCalls::Logged(const QsoRecord& q) {
  Add(GetTrimmed(q.call));
  if (!keeping_) return;
  const Key1 k = KeyOf<Key1>(LogKey1(q));
  auto it = std::lower_bound(keys1_.begin(), keys1_.end(), k);
  if (it == keys1_.end() || *it != k) keys1_.insert(it, k);
}

// Only the key goes; the call stays searchable, as other contacts may share it.
void LoggedCalls::Unlogged(const QsoRecord& q) {
  if (!keeping_) return;
  const Key1 k = KeyOf<Key1>(LogKey1(q));
  auto it = std::lower_bound(keys1_.begin(), keys1_.end(), k);
  if (it != keys1_.end() && *it == k) keys1_.erase(it);
}

void LoggedCalls::KeepKeys(const std::vector<std::string>& keys1) {
  keys1_.clear();
  keys1_.reserve(keys1.size());
  for (const std::string& k : keys1) keys1_.push_back(KeyOf<Key1>(k));
  std::sort(keys1_.begin(), keys1_.end());
  keeping_ = true;
}

bool LoggedCalls::Worked(std::string_view stationCallBand) const {
  // Padding the 15 bytes with four blanks gives a key that sorts before any with a printable grid,
  // so the first key not below it is the one to test.
  const Key1 from = KeyOf<Key1>(stationCallBand);
  auto it = std::lower_bound(keys1_.begin(), keys1_.end(), from);
  return it != keys1_.end() &&
         std::string_view(it->data(), stationCallBand.size()) == stationCallBand;
}

void LoggedCalls::Containing(std::string_view piece, size_t limit,
                             std::vector<std::string>& out) const {
  if (piece.empty() || limit == 0) return;
  std::vector<uint32_t> ids;
  atStart_.Containing(piece, limit, ids);
  std::vector<std::string> added;
  for (const std::string& call : added_) {
    // The merge takes no more than limit from either side, so further matches could not be used.
    if (added.size() == limit) break;
    if (call.find(piece) != std::string::npos) added.push_back(call);
  }
  // Both in byte order, no call in both: the first `limit` of the two.
  size_t i = 0, j = 0;
  // With limit 2, A1 and C1 from the start and B1 added since, this gives A1 and B1.
  while (limit > 0 && (i < ids.size() || j < added.size())) {
    const bool fromStart =
        j == added.size() || (i < ids.size() && atStart_.Call(ids[i]) < std::string_view(added[j]));
    out.emplace_back(fromStart ? std::string(atStart_.Call(ids[i++])) : std::move(added[j++]));
    --limit;
  }
}

}  // namespace kelvor
