/*
 * Turns the bytes of a file layout into key definitions, stopping at the first thing wrong. After
 * the header it walks the segments once, in order; a flag in each says whether the next one
 * belongs to the same key. The result grows in a local and reaches the caller only when everything
 * has passed.
 */
#include "base/storage/file_layout.h"

#include "base/storage/record_manager.h"

namespace kelvor {
namespace {

// Little-endian and signed; the caller makes sure that both bytes are there.
int16_t Int16At(std::span<const uint8_t> b, size_t at) {
  return int16_t(uint16_t(b[at]) | uint16_t(b[at + 1]) << 8);
}

constexpr int kMaxRecordLength = 4096;
constexpr int kMaxKeyLength = 255;
// kDuplicates is not among these, so a segment that carries it is refused.
constexpr int16_t kKnownSegmentFlags =
    segflag::kModifiable | segflag::kUnsigned | segflag::kSegmented;

}  // namespace

int16_t ParseFileLayout(std::span<const uint8_t> bytes, FileLayout& layout) {
  if (bytes.size() < size_t(kLayoutHeaderSize)) return status::kDataLength;
  FileLayout s;
  s.recordLength = Int16At(bytes, 0);
  s.pageSize = Int16At(bytes, 2);
  int keyCount = Int16At(bytes, 4);
  if (s.recordLength < 1 || s.recordLength > kMaxRecordLength) return status::kRecordLength;
  if (s.pageSize < 512 || s.pageSize > 4096 || s.pageSize % 512 != 0) return status::kPageSize;
  // Each key takes at least one segment, so 128 bytes allow (128 - 16) / 16 = 7 keys at most.
  const int maxSegments = int((bytes.size() - kLayoutHeaderSize) / kLayoutSegmentSize);
  if (keyCount < 1 || keyCount > maxSegments) return status::kKeyCount;

  size_t at = kLayoutHeaderSize;
  for (int k = 0; k < keyCount; ++k) {
    KeyDef key;
    bool more = true;
    while (more) {
      // The chain of this key runs past the segments the buffer holds.
      if (at + kLayoutSegmentSize > bytes.size()) return status::kKeyCount;
      int position = Int16At(bytes, at);
      int length = Int16At(bytes, at + 2);
      int16_t flags = Int16At(bytes, at + 4);
      at += kLayoutSegmentSize;
      if (flags & ~kKnownSegmentFlags) return status::kBadSpecification;
      if (length < 1) return status::kBadSpecification;
      // Positions count from 1: in a 10-byte record a 3-byte segment may start at 8, its last byte
      // being 10, but not at 9.
      if (position < 1 || position + length - 1 > s.recordLength) return status::kKeyPosition;
      bool isUnsigned = flags & segflag::kUnsigned;
      if (isUnsigned && length != 1 && length != 2 && length != 4 && length != 8)
        return status::kBadSpecification;
      // Every segment of a key must agree on whether the key may change.
      bool modifiable = flags & segflag::kModifiable;
      // The first segment sets the key's value; later ones are compared with it.
      if (!key.segments.empty() && modifiable != key.modifiable) return status::kBadSpecification;
      key.modifiable = modifiable;
      key.segments.push_back({position - 1, length, isUnsigned});
      more = flags & segflag::kSegmented;
    }
    if (key.Length() > kMaxKeyLength) return status::kBadSpecification;
    s.keys.push_back(std::move(key));
  }
  layout = std::move(s);
  return status::kOk;
}

}  // namespace kelvor
