// What the record manager needs from whatever holds its files: fixed-length
// records, each with one unique ordered index per key over index bytes
// (key_codec.h). Positions, key buffers and locks stay in the record
// manager, so another store (a database server shared by several
// workstations) can stand beside this one without touching them.
// Every call returns a record-manager status.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/storage/file_layout.h"

namespace kelvor {

enum class Seek { kEqual, kGreater, kGreaterOrEqual, kLess, kLessOrEqual, kFirst, kLast };

struct StoredRecord {
  // The store's own record identity. A deleted record's may come back
  // for a new record, so a position checks the key it stands on too.
  int64_t id = 0;
  std::string data;      // the record, recordLength bytes
  std::string indexKey;  // index bytes of the key searched on
};

// A read asked for ahead: locked (waiting so long for another holder) or
// not.
struct AheadRead {
  int key = 0;
  Seek how = Seek::kEqual;
  std::string indexKey;
  bool lock = false;
  std::chrono::milliseconds wait{0};
};

class RecordStore {
 public:
  virtual ~RecordStore() = default;

  // A Find (with the lock, then the Read of the record found) that will
  // come: a store across a network sends it now, with whatever else is
  // asked ahead, and answers the Find and the Read from what came back.
  // A locked one takes its lock on the way. Local stores ignore it.
  virtual void Ahead(const AheadRead&) {}

  virtual const FileLayout& Layout() const = 0;
  // The record whose key `key` stands in relation `how` to indexKey
  // (ignored for first and last): 0, 4 (equal: none) or 9 (none).
  [[nodiscard]] virtual int16_t Find(int key, Seek how, std::string_view indexKey,
                                     StoredRecord& out) = 0;
  // The record with this identity and its index bytes on `key`: 0 or 4.
  [[nodiscard]] virtual int16_t Read(int64_t id, int key, StoredRecord& out) = 0;
  // Each is one transaction, on disk before it returns. indexKeys holds
  // the index bytes of every key, in key order.
  [[nodiscard]] virtual int16_t Insert(std::span<const uint8_t> record,
                                       const std::vector<std::string>& indexKeys, int64_t& id) = 0;
  [[nodiscard]] virtual int16_t Update(int64_t id, std::span<const uint8_t> record,
                                       const std::vector<std::string>& indexKeys) = 0;
  [[nodiscard]] virtual int16_t Delete(int64_t id) = 0;
  // The index bytes of every key of a stored record: 0 or 4.
  [[nodiscard]] virtual int16_t IndexKeys(int64_t id, std::vector<std::string>& indexKeys) = 0;
  // Reads the whole file once, as a start-up does before it trusts the
  // file: 0, or the status of the first part that cannot be read (2 for
  // damage, a file that would refuse every write among it). Unless a store knows a cheaper way,
  // every key is walked from first to last (ReadEveryKey).
  [[nodiscard]] virtual int16_t Check();
  // The index bytes of every record on `key`, in key order, at one moment:
  // 0 or the status. Unless a store knows a cheaper way, the key is walked.
  [[nodiscard]] virtual int16_t AllKeys(int key, std::vector<std::string>& indexKeys);
  // The data of every record in the order of `key`, at one moment (one
  // read, not one per record): 0 or the status. Unless a store knows a
  // cheaper way, the key is walked.
  [[nodiscard]] virtual int16_t AllRecords(int key, std::vector<std::string>& records);
};

// Every record along every key; the keys must all hold the same number of
// records, each of the layout's length.
int16_t ReadEveryKey(RecordStore& store);

}  // namespace kelvor
