// The create operation's file layout, in the record manager's
// published layout: a 16-byte header, 16 bytes per key segment, and blanks
// to the end of the 128 bytes. Values the program does not choose are 0.
#include "base/storage/file_layout.h"

#include <algorithm>

namespace kelvor {
namespace {

void PutInt16(std::string& s, size_t at, int16_t v) {
  s[at] = char(uint16_t(v) & 0xff);
  s[at + 1] = char(uint16_t(v) >> 8);
}

}  // namespace

std::string MakeFileSpec(int16_t recordLength, int16_t pageSize, int16_t keys,
                         const std::vector<KeySegment>& segments) {
  const size_t used = size_t(kLayoutHeaderSize) + segments.size() * size_t(kLayoutSegmentSize);
  std::string layout(std::max(used, size_t(kFileLayoutSize)), ' ');
  std::fill(layout.begin(), layout.begin() + long(used), '\0');
  PutInt16(layout, 0, recordLength);
  PutInt16(layout, 2, pageSize);
  PutInt16(layout, 4, keys);
  for (size_t i = 0; i < segments.size(); ++i) {
    size_t at = size_t(kLayoutHeaderSize) + i * size_t(kLayoutSegmentSize);
    PutInt16(layout, at, segments[i].position);
    PutInt16(layout, at + 2, segments[i].length);
    PutInt16(layout, at + 4, segments[i].flags);
  }
  return layout;
}

}  // namespace kelvor
