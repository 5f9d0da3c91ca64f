// Reading a keyed file through once: every key walked from its first record
// to its last.
#include "base/storage/record_manager.h"
#include "base/storage/record_store.h"

namespace kelvor {

int16_t RecordStore::Check() { return ReadEveryKey(*this); }

// Each step seeks past the last index key collected, so kEndOfFile is the normal end of the walk.
// On any other status the vector keeps what was read before it.
int16_t RecordStore::AllKeys(int key, std::vector<std::string>& indexKeys) {
  indexKeys.clear();
  StoredRecord rec;
  int16_t st = Find(key, Seek::kFirst, {}, rec);
  for (; st == status::kOk; st = Find(key, Seek::kGreater, indexKeys.back(), rec))
    indexKeys.push_back(rec.indexKey);
  return st == status::kEndOfFile ? status::kOk : st;
}

int16_t RecordStore::AllRecords(int key, std::vector<std::string>& records) {
  records.clear();
  StoredRecord rec;
  std::string after;
  int16_t st = Find(key, Seek::kFirst, {}, rec);
  for (; st == status::kOk; st = Find(key, Seek::kGreater, after, rec)) {
    records.push_back(rec.data);
    // A copy of its own, because the next Find fills `rec` while it still needs this key.
    after = rec.indexKey;
  }
  return st == status::kEndOfFile ? status::kOk : st;
}

int16_t ReadEveryKey(RecordStore& store) {
  const FileLayout& layout = store.Layout();
  // -1 until a first key has been counted; each later key must then match. Five records under key
  // 0 and four under key 1 give kIoError, while an empty file passes with 0 throughout.
  long expected = -1;
  for (int key = 0; key < int(layout.keys.size()); ++key) {
    StoredRecord rec;
    long count = 0;
    int16_t st = store.Find(key, Seek::kFirst, {}, rec);
    while (st == status::kOk) {
      if (rec.data.size() != size_t(layout.recordLength)) return status::kIoError;
      ++count;
      const std::string after = rec.indexKey;
      st = store.Find(key, Seek::kGreater, after, rec);
    }
    if (st != status::kEndOfFile) return st;
    // An index that lost or gained entries is damage too.
    if (expected >= 0 && count != expected) return status::kIoError;
    expected = count;
  }
  return status::kOk;
}

}  // namespace kelvor
