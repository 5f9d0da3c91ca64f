// Keyed files (local ones, or a server's) that open wrapped in a store of
// the test's own: one that fails a kind of call, or ends the process at a
// chosen one.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "base/storage/local_backend.h"
#include "base/storage/record_store.h"

namespace kelvor::test {

// Hands every call on to the store it wraps; a test's store overrides the
// calls it changes.
class ForwardingStore : public RecordStore {
 public:
  explicit ForwardingStore(std::unique_ptr<RecordStore> inner) : inner_(std::move(inner)) {}
  const FileLayout& Layout() const override { return inner_->Layout(); }
  int16_t Find(int key, Seek how, std::string_view indexKey, StoredRecord& out) override {
    return inner_->Find(key, how, indexKey, out);
  }
  int16_t Read(int64_t id, int key, StoredRecord& out) override {
    return inner_->Read(id, key, out);
  }
  int16_t Insert(std::span<const uint8_t> record, const std::vector<std::string>& keys,
                 int64_t& id) override {
    return inner_->Insert(record, keys, id);
  }
  int16_t Update(int64_t id, std::span<const uint8_t> record,
                 const std::vector<std::string>& keys) override {
    return inner_->Update(id, record, keys);
  }
  int16_t Delete(int64_t id) override { return inner_->Delete(id); }
  int16_t IndexKeys(int64_t id, std::vector<std::string>& keys) override {
    return inner_->IndexKeys(id, keys);
  }
  int16_t Check() override { return inner_->Check(); }

 private:
  std::unique_ptr<RecordStore> inner_;
};

class WrappedBackend final : public StoreBackend {
 public:
  // Makes the store a file of this name is opened as, from the local one.
  using Wrap = std::function<std::unique_ptr<RecordStore>(const std::string& name,
                                                          std::unique_ptr<RecordStore> opened)>;
  WrappedBackend(std::shared_ptr<StoreBackend> inner, Wrap wrap)
      : inner_(std::move(inner)), wrap_(std::move(wrap)) {}
  // Local files in dir.
  WrappedBackend(const std::filesystem::path& dir, Wrap wrap)
      : WrappedBackend(std::make_shared<LocalBackend>(dir), std::move(wrap)) {}
  bool Ready() const override { return inner_->Ready(); }
  int16_t Create(const std::string& name, const FileLayout& layout,
                 std::span<const uint8_t> raw) override {
    return inner_->Create(name, layout, raw);
  }
  int16_t Open(const std::string& name, std::unique_ptr<RecordStore>& store,
               std::shared_ptr<RecordLocks>& locks) override {
    std::unique_ptr<RecordStore> opened;
    const int16_t st = inner_->Open(name, opened, locks);
    if (st == 0) store = wrap_(name, std::move(opened));
    return st;
  }
  ContestServer* Server() override { return inner_->Server(); }

 private:
  std::shared_ptr<StoreBackend> inner_;
  Wrap wrap_;
};

}  // namespace kelvor::test
