// Calls in byte order, with a posting list for every two- and
// three-character piece: the calls that contain a piece typed in the call
// field are found without reading all of them, which a list of a hundred
// thousand calls needs on every keystroke.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvor {

class CallIndex {
 public:
  static constexpr size_t kMaxCall = 10;  // the call field's width

  CallIndex() = default;
  // Sorts the calls and keeps each once. Calls longer than kMaxCall are
  // cut. When firstAt is given it receives, for each call kept (by id),
  // the position in `calls` where it first stood.
  explicit CallIndex(const std::vector<std::string_view>& calls,
                     std::vector<uint32_t>* firstAt = nullptr);

  size_t size() const { return calls_.size(); }
  std::string_view Call(uint32_t id) const;
  std::optional<uint32_t> Find(std::string_view call) const;

  // Appends to `out` the ids of the first `limit` calls (in byte order)
  // that contain `piece`.
  void Containing(std::string_view piece, size_t limit, std::vector<uint32_t>& out) const;

 private:
  // ids[starts[g] .. starts[g + 1]) hold the calls containing piece g,
  // ascending.
  struct Postings {
    std::vector<uint32_t> starts;
    std::vector<uint32_t> ids;
  };
  void Build();
  const Postings* ShortestFor(std::string_view piece, size_t& gram, size_t& length) const;

  std::vector<std::array<char, kMaxCall>> calls_;  // padded with '\0'
  Postings pairs_, triples_;
};

}  // namespace kelvor
