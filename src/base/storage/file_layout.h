// The 128-byte file layout given to the create operation, read
// into the keys the record manager keeps for a file.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvor {

namespace segflag {
constexpr int16_t kDuplicates = 0x0001;
constexpr int16_t kModifiable = 0x0002;
constexpr int16_t kUnsigned = 0x0004;   // unsigned little-endian integer
constexpr int16_t kSegmented = 0x0010;  // another segment of the key follows
}  // namespace segflag

// The layout: a 16-byte header, then 16 bytes per key segment.
constexpr int kFileLayoutSize = 128;
constexpr int kLayoutHeaderSize = 16;
constexpr int kLayoutSegmentSize = 16;

struct SegmentDef {
  int offset = 0;  // 0-based into the record
  int length = 0;
  bool isUnsigned = false;
};

struct KeyDef {
  std::vector<SegmentDef> segments;
  bool modifiable = false;
  int Length() const {
    int n = 0;
    for (const SegmentDef& s : segments) n += s.length;
    return n;
  }
};

struct FileLayout {
  int recordLength = 0;
  int pageSize = 0;
  std::vector<KeyDef> keys;
};

// Reads and checks a file layout. Returns 0, or the status that names
// what is wrong with it (record length, page size, key count, key
// position, key length or flags); `layout` is then unchanged.
int16_t ParseFileLayout(std::span<const uint8_t> bytes, FileLayout& layout);

// The program's description of one key segment, as the create operation's
// layout holds it.
struct KeySegment {
  int16_t position;  // 1-based
  int16_t length;
  int16_t flags;  // segflag bits
};
// The 128-byte file layout a keyed file is created with.
std::string MakeFileSpec(int16_t recordLength, int16_t pageSize, int16_t keys,
                         const std::vector<KeySegment>& segments);

}  // namespace kelvor
