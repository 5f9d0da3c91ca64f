#include "contest/core/call_index.h"

#include <algorithm>
#include <cstring>

namespace kelvor {

namespace {

using Slot = std::array<char, CallIndex::kMaxCall>;
static_assert(CallIndex::kMaxCall == 10, "a call is sorted as 8 + 2 bytes");

// The characters of a call: letters, digits and the slash.
constexpr size_t kSymbols = 37;

int Symbol(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= '0' && c <= '9') return 26 + (c - '0');
  if (c == '/') return 36;
  return -1;
}

// The number of the piece of `length` characters at text[0..], or -1 when
// one of them is no call character.
long Gram(const char* text, size_t length) {
  long g = 0;
  for (size_t i = 0; i < length; ++i) {
    const int s = Symbol(text[i]);
    if (s < 0) return -1;
    g = g * long(kSymbols) + s;
  }
  return g;
}

size_t Grams(size_t length) { return length == 2 ? kSymbols * kSymbols : kSymbols * kSymbols * kSymbols; }

size_t LengthOf(const Slot& s) {
  const void* end = std::memchr(s.data(), '\0', s.size());
  return end ? size_t(static_cast<const char*>(end) - s.data()) : s.size();
}

Slot SlotOf(std::string_view call) {
  Slot s{};
  std::memcpy(s.data(), call.data(), std::min(call.size(), s.size()));
  return s;
}

// Calls out of order: '\0' padding sorts a call before the longer calls it
// begins, as std::string does.
bool Before(const Slot& a, const Slot& b) { return std::memcmp(a.data(), b.data(), a.size()) < 0; }

}  // namespace

CallIndex::CallIndex(const std::vector<std::string_view>& calls, std::vector<uint32_t>* firstAt) {
  // The ten bytes as two numbers that compare as the bytes do: a million
  // calls sort in a fraction of the time byte compares take.
  struct Entry {
    uint64_t high;
    uint32_t low;  // bytes 8 and 9, then nothing
    uint32_t at;
    bool operator<(const Entry& o) const {
      return high != o.high ? high < o.high : low != o.low ? low < o.low : at < o.at;
    }
  };
  std::vector<Entry> entries;
  entries.reserve(calls.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].empty()) continue;
    const Slot s = SlotOf(calls[i]);
    Entry e{0, 0, uint32_t(i)};
    for (size_t k = 0; k < 8; ++k) e.high = e.high << 8 | uint8_t(s[k]);
    e.low = uint32_t(uint8_t(s[8])) << 8 | uint8_t(s[9]);
    entries.push_back(e);
  }
  std::sort(entries.begin(), entries.end());
  calls_.reserve(entries.size());
  if (firstAt) firstAt->clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (i > 0 && entries[i - 1].high == e.high && entries[i - 1].low == e.low) continue;
    // The bytes back from the numbers: no second look at the input, whose
    // calls lie all over memory.
    Slot slot;
    for (size_t k = 0; k < 8; ++k) slot[k] = char(e.high >> (56 - 8 * k));
    slot[8] = char(e.low >> 8);
    slot[9] = char(e.low);
    calls_.push_back(slot);
    if (firstAt) firstAt->push_back(e.at);
  }
  Build();
}

void CallIndex::Build() {
  // Counted first, then filled: each list comes out in id order, one
  // allocation for all lists of a length. Both lengths in the same pass.
  std::vector<uint32_t> pairCounts(Grams(2) + 1, 0), tripleCounts(Grams(3) + 1, 0);
  auto eachGram = [&](auto&& usePair, auto&& useTriple) {
    for (uint32_t id = 0; id < calls_.size(); ++id) {
      const Slot& s = calls_[id];
      int sym[kMaxCall];
      const size_t n = LengthOf(s);
      for (size_t i = 0; i < n; ++i) sym[i] = Symbol(s[i]);
      // A call has at most nine of each: the ones seen are looked up in
      // place, which is quicker than anything that allocates.
      long pairs[kMaxCall], triples[kMaxCall];
      size_t nPairs = 0, nTriples = 0;
      for (size_t i = 0; i + 1 < n; ++i) {
        if (sym[i] < 0 || sym[i + 1] < 0) continue;
        const long pair = sym[i] * long(kSymbols) + sym[i + 1];
        if (std::find(pairs, pairs + nPairs, pair) == pairs + nPairs) {
          pairs[nPairs++] = pair;
          usePair(size_t(pair), id);
        }
        if (i + 2 >= n || sym[i + 2] < 0) continue;
        const long triple = pair * long(kSymbols) + sym[i + 2];
        if (std::find(triples, triples + nTriples, triple) == triples + nTriples) {
          triples[nTriples++] = triple;
          useTriple(size_t(triple), id);
        }
      }
    }
  };
  eachGram([&](size_t g, uint32_t) { ++pairCounts[g + 1]; },
           [&](size_t g, uint32_t) { ++tripleCounts[g + 1]; });
  for (auto* counts : {&pairCounts, &tripleCounts})
    for (size_t g = 0; g + 1 < counts->size(); ++g) (*counts)[g + 1] += (*counts)[g];
  pairs_.starts = pairCounts;
  triples_.starts = tripleCounts;
  pairs_.ids.assign(pairCounts.back(), 0);
  triples_.ids.assign(tripleCounts.back(), 0);
  eachGram([&](size_t g, uint32_t id) { pairs_.ids[pairCounts[g]++] = id; },
           [&](size_t g, uint32_t id) { triples_.ids[tripleCounts[g]++] = id; });
}

std::string_view CallIndex::Call(uint32_t id) const {
  const Slot& s = calls_[id];
  return {s.data(), LengthOf(s)};
}

std::optional<uint32_t> CallIndex::Find(std::string_view call) const {
  if (call.empty() || call.size() > kMaxCall) return std::nullopt;
  const Slot key = SlotOf(call);
  auto it = std::lower_bound(calls_.begin(), calls_.end(), key, Before);
  if (it == calls_.end() || *it != key) return std::nullopt;
  return uint32_t(it - calls_.begin());
}

const CallIndex::Postings* CallIndex::ShortestFor(std::string_view piece, size_t& gram,
                                                  size_t& length) const {
  length = piece.size() == 2 ? 2 : 3;
  const Postings& postings = length == 2 ? pairs_ : triples_;
  const Postings* best = nullptr;
  size_t bestSize = 0;
  for (size_t i = 0; i + length <= piece.size(); ++i) {
    const long g = Gram(piece.data() + i, length);
    if (g < 0) return nullptr;
    const size_t n = postings.starts[size_t(g) + 1] - postings.starts[size_t(g)];
    if (!best || n < bestSize) {
      best = &postings;
      bestSize = n;
      gram = size_t(g);
    }
  }
  return best;
}

void CallIndex::Containing(std::string_view piece, size_t limit, std::vector<uint32_t>& out) const {
  if (calls_.empty() || piece.empty() || piece.size() > kMaxCall || limit == 0) return;
  auto contains = [&](uint32_t id) { return Call(id).find(piece) != std::string_view::npos; };
  size_t gram = 0, length = 0;
  const Postings* postings = piece.size() >= 2 ? ShortestFor(piece, gram, length) : nullptr;
  if (!postings) {
    // One character, or one no call holds in its pieces: read them all.
    for (uint32_t id = 0; id < calls_.size() && limit > 0; ++id)
      if (contains(id)) out.push_back(id), --limit;
    return;
  }
  // A piece as long as the indexed pieces needs no second look.
  const bool exact = piece.size() == length;
  for (uint32_t k = postings->starts[gram]; k < postings->starts[gram + 1] && limit > 0; ++k) {
    const uint32_t id = postings->ids[k];
    if (exact || contains(id)) out.push_back(id), --limit;
  }
}

}  // namespace kelvor
