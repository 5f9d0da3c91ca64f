// Key bytes as the index keeps them: ordered by plain byte comparison.
// Text segments are kept as they are; unsigned integer segments, stored
// little-endian in the record, are turned big-endian so that comparing
// bytes compares values.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "base/storage/file_layout.h"

namespace kelvor {

// The index bytes of a key, taken from a record.
std::string IndexKeyOfRecord(const KeyDef& key, std::span<const uint8_t> record);
// The index bytes of a key given in the key buffer's own form (the key's
// segments one after the other, as they are in the record). A short
// buffer is filled with zero bytes, which sort first; extra bytes are
// ignored.
std::string IndexKeyOfBuffer(const KeyDef& key, std::string_view keyBuffer);
// The key buffer form of index bytes.
std::string KeyBufferOfIndexKey(const KeyDef& key, std::string_view indexKey);

}  // namespace kelvor
