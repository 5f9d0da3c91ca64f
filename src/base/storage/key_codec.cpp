/*
 * Converts keys between their form in a record or key buffer and their index form, segment by
 * segment. Reversing bytes twice restores them, so Transform serves both directions.
 */
#include "base/storage/key_codec.h"

#include <algorithm>

namespace kelvor {
namespace {

// Text is copied; an unsigned integer has its bytes reversed, which turns
// little-endian into big-endian and back.
void AppendSegment(const SegmentDef& seg, std::string_view bytes, std::string& out) {
  if (seg.isUnsigned)
    out.append(bytes.rbegin(), bytes.rend());
  else
    out.append(bytes);
}

// Expects at least key.Length() bytes. A two-byte 258 goes from 02 01 to 01 02 and so sorts after
// 255, which is 00 FF.
std::string Transform(const KeyDef& key, std::string_view in) {
  std::string out;
  out.reserve(size_t(key.Length()));
  size_t at = 0;
  for (const SegmentDef& seg : key.segments) {
    AppendSegment(seg, in.substr(at, size_t(seg.length)), out);
    at += size_t(seg.length);
  }
  return out;
}

}  // namespace

// The record must reach to the end of each segment; its length is not checked here.
std::string IndexKeyOfRecord(const KeyDef& key, std::span<const uint8_t> record) {
  std::string out;
  out.reserve(size_t(key.Length()));
  for (const SegmentDef& seg : key.segments) {
    std::string_view bytes(reinterpret_cast<const char*>(record.data()) + seg.offset,
                           size_t(seg.length));
    AppendSegment(seg, bytes, out);
  }
  return out;
}

std::string IndexKeyOfBuffer(const KeyDef& key, std::string_view keyBuffer) {
  std::string raw(keyBuffer.substr(0, std::min(keyBuffer.size(), size_t(key.Length()))));
  // Padded before the reversal, so that missing bytes are an integer's high ones: 05 alone becomes
  // 05 00, then 00 05.
  raw.resize(size_t(key.Length()), '\0');
  return Transform(key, raw);
}

std::string KeyBufferOfIndexKey(const KeyDef& key, std::string_view indexKey) {
  return Transform(key, indexKey);
}

}  // namespace kelvor
