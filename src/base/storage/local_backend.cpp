/*
 * Resolves a file's name to a path and hands the work to the SQLite store, adding record locks on
 * open.
 */
#include "base/storage/local_backend.h"

#include "base/storage/sqlite_store.h"

namespace kelvor {

// SQLite is initialized here, once per backend, and Ready reports the outcome.
LocalBackend::LocalBackend(std::filesystem::path directory)
    : directory_(std::move(directory)), ready_(sqlite_store::Initialize()) {}

std::filesystem::path LocalBackend::Resolve(const std::string& name) const {
  std::filesystem::path p(name);
  return p.is_absolute() ? p : directory_ / p;
}

int16_t LocalBackend::Create(const std::string& name, const FileLayout& layout,
                             std::span<const uint8_t> rawLayout) {
  return sqlite_store::Create(Resolve(name), layout, rawLayout);
}

int16_t LocalBackend::Open(const std::string& name, std::unique_ptr<RecordStore>& store,
                           std::shared_ptr<RecordLocks>& locks) {
  const std::filesystem::path path = Resolve(name);
  int16_t st = sqlite_store::Open(path, store);
  // Locks are attached to the same resolved path, and only once the store is open; after a failure
  // `locks` is unchanged.
  if (st == 0) locks = lockTable_.Attach(path);
  return st;
}

}  // namespace kelvor
