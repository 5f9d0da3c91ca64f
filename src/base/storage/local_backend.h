// Keyed files as SQLite files in one directory; names are relative to it
// unless absolute. Record locks are byte locks on the files themselves.
#pragma once
#include <filesystem>

#include "base/storage/record_locks.h"
#include "base/storage/store_backend.h"

namespace kelvor {

class LocalBackend final : public StoreBackend {
 public:
  explicit LocalBackend(std::filesystem::path directory);

  bool Ready() const override { return ready_; }
  int16_t Create(const std::string& name, const FileLayout& layout,
                 std::span<const uint8_t> rawLayout) override;
  int16_t Open(const std::string& name, std::unique_ptr<RecordStore>& store,
               std::shared_ptr<RecordLocks>& locks) override;

 private:
  std::filesystem::path Resolve(const std::string& name) const;

  std::filesystem::path directory_;
  bool ready_ = false;
  LockTable lockTable_;
};

}  // namespace kelvor
