/*
 * Serves keyed files from memory while the server is away, and passes calls on to the server's
 * backend once it is back. Keep stores a file's layout and records under its name; Open builds a
 * store over them, which sorts an index for each key in its constructor and answers seeks from it.
 * The records are shared between the kept entry and the stores opened from it and stay constant,
 * so a record's number is its position plus one. A store opened while away goes on reading the
 * kept records after Back: the file must be opened again to reach the server.
 */
#include "base/storage/away_backend.h"

#include <iterator>
#include <limits>
#include <set>
#include <utility>

#include "base/storage/key_codec.h"
#include "base/storage/record_manager.h"

namespace kelvor {

namespace {

// Sorts after the record numbers in use: {key, kNoId} falls just past the last record with that
// key, as {key, 0} falls just before the first.
constexpr int64_t kNoId = std::numeric_limits<int64_t>::max();

// A kept file in memory: records numbered from 1, each key's index in byte
// order (equal keys in record order, as the stores keep them).
class KeptStore final : public RecordStore {
 public:
  KeptStore(FileLayout layout, std::shared_ptr<const std::vector<std::string>> records)
      : layout_(std::move(layout)), records_(std::move(records)), index_(layout_.keys.size()) {
    for (size_t i = 0; i < records_->size(); ++i) {
      const std::string& r = (*records_)[i];
      const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(r.data()), r.size());
      for (size_t k = 0; k < layout_.keys.size(); ++k)
        index_[k].emplace(IndexKeyOfRecord(layout_.keys[k], bytes), int64_t(i + 1));
    }
  }

  const FileLayout& Layout() const override { return layout_; }

  // Takes the sought key in index form and turns each kind of seek into a bound in the ordered
  // set. With A in records 1 and 3 and B in record 2, kGreater on A gives record 2, while kLess on
  // B and kLessOrEqual on A both give record 3. On a failure `out` is left as it was.
  int16_t Find(int key, Seek how, std::string_view indexKey, StoredRecord& out) override {
    if (key < 0 || size_t(key) >= index_.size()) return status::kInvalidKeyNumber;
    const Index& index = index_[size_t(key)];
    const std::string sought(indexKey);
    Index::const_iterator at = index.end();
    switch (how) {
      case Seek::kEqual:
        at = index.lower_bound({sought, 0});
        // The bound lands on the next greater key when the sought one is absent, so the key found
        // is compared.
        if (at != index.end() && at->first != sought) at = index.end();
        break;
      case Seek::kGreaterOrEqual:
        at = index.lower_bound({sought, 0});
        break;
      case Seek::kGreater:
        at = index.lower_bound({sought, kNoId});
        break;
      case Seek::kLess:
        at = Before(index, index.lower_bound({sought, 0}));
        break;
      case Seek::kLessOrEqual:
        at = Before(index, index.lower_bound({sought, kNoId}));
        break;
      case Seek::kFirst:
        at = index.begin();
        break;
      case Seek::kLast:
        at = Before(index, index.end());
        break;
    }
    if (at == index.end()) return how == Seek::kEqual ? status::kKeyNotFound : status::kEndOfFile;
    out.id = at->second;
    out.data = (*records_)[size_t(at->second - 1)];
    out.indexKey = at->first;
    return status::kOk;
  }

  int16_t Read(int64_t id, int key, StoredRecord& out) override {
    if (id < 1 || size_t(id) > records_->size()) return status::kKeyNotFound;
    if (key < 0 || size_t(key) >= layout_.keys.size()) return status::kInvalidKeyNumber;
    out.id = id;
    out.data = (*records_)[size_t(id - 1)];
    // Worked out from the record again, since the index is ordered by key and cannot be searched
    // by record number.
    out.indexKey = IndexKeyOfRecord(layout_.keys[size_t(key)], Bytes(out.data));
    return status::kOk;
  }

  int16_t IndexKeys(int64_t id, std::vector<std::string>& indexKeys) override {
    if (id < 1 || size_t(id) > records_->size()) return status::kKeyNotFound;
    // Cleared only after the number is accepted, so a refused call leaves the caller's list alone.
    indexKeys.clear();
    for (const KeyDef& k : layout_.keys)
      indexKeys.push_back(IndexKeyOfRecord(k, Bytes((*records_)[size_t(id - 1)])));
    return status::kOk;
  }

  // Nothing is written while the server is away.
  int16_t Insert(std::span<const uint8_t>, const std::vector<std::string>&, int64_t&) override {
    return status::kNotLoaded;
  }
  int16_t Update(int64_t, std::span<const uint8_t>, const std::vector<std::string>&) override {
    return status::kNotLoaded;
  }
  int16_t Delete(int64_t) override { return status::kNotLoaded; }

 private:
  using Index = std::set<std::pair<std::string, int64_t>>;
  // The end iterator stands for "nothing before", which Find reports as the end of the file.
  static Index::const_iterator Before(const Index& index, Index::const_iterator at) {
    return at == index.begin() ? index.end() : std::prev(at);
  }
  static std::span<const uint8_t> Bytes(const std::string& r) {
    return {reinterpret_cast<const uint8_t*>(r.data()), r.size()};
  }

  // Must stay declared before index_, whose size the constructor takes from this member.
  FileLayout layout_;
  std::shared_ptr<const std::vector<std::string>> records_;
  std::vector<Index> index_;
};

}  // namespace

int16_t AwayBackend::Create(const std::string& name, const FileLayout& layout,
                            std::span<const uint8_t> rawLayout) {
  if (away_) return status::kNotLoaded;
  return server_->Create(name, layout, rawLayout);
}

int16_t AwayBackend::Open(const std::string& name, std::unique_ptr<RecordStore>& store,
                          std::shared_ptr<RecordLocks>& locks) {
  if (!away_) return server_->Open(name, store, locks);
  auto kept = kept_.find(name);
  if (kept == kept_.end()) return status::kNotLoaded;
  store = std::make_unique<KeptStore>(kept->second.layout, kept->second.records);
  // Nobody else writes these: locks hold in this program only.
  locks = std::make_shared<LockFile>(-1);
  return status::kOk;
}

void AwayBackend::Keep(const std::string& name, const FileLayout& layout,
                       std::vector<std::string> records) {
  // Keeping a name again replaces its entry; stores already open hold their own share of the old
  // records and go on with them.
  kept_[name] = Kept{layout, std::make_shared<const std::vector<std::string>>(std::move(records))};
}

}  // namespace kelvor
