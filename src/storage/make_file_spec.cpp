// The create operation's file specification, in the record manager's
// published layout: a 16-byte header, 16 bytes per key segment, and blanks
// to the end of the 128 bytes. Values the program does not choose are 0.
#include "storage/file_spec.h"
#include "storage/wrappers.h"

namespace kelvor {
namespace {

void PutInt16(std::string& s, size_t at, int16_t v) {
  s[at] = char(uint16_t(v) & 0xff);
  s[at + 1] = char(uint16_t(v) >> 8);
}

}  // namespace

std::string MakeFileSpec(int16_t recordLength, int16_t pageSize, int16_t keys,
                         const std::vector<KeySegment>& segments) {
  const size_t used = size_t(kSpecHeaderSize) + segments.size() * size_t(kSpecSegmentSize);
  std::string spec(std::max(used, size_t(kFileSpecSize)), ' ');
  std::fill(spec.begin(), spec.begin() + long(used), '\0');
  PutInt16(spec, 0, recordLength);
  PutInt16(spec, 2, pageSize);
  PutInt16(spec, 4, keys);
  for (size_t i = 0; i < segments.size(); ++i) {
    size_t at = size_t(kSpecHeaderSize) + i * size_t(kSpecSegmentSize);
    PutInt16(spec, at, segments[i].position);
    PutInt16(spec, at + 2, segments[i].length);
    PutInt16(spec, at + 4, segments[i].flags);
  }
  return spec;
}

}  // namespace kelvor
