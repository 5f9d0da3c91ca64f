// Record locks that other processes see. A record is locked by locking one
// byte of its database file, far above the bytes SQLite itself locks, with
// an open-file-description lock: the kernel drops it when the holder ends,
// however it ends, and it does not mix with SQLite's own locks.
//
// All handles of one record manager on the same file share one LockFile,
// so a record manager never waits for itself. The descriptor is closed
// only between calls, when SQLite holds no lock of its own on the file.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

namespace kelvor {

// The record locks of one keyed file as every workstation sees them,
// whatever store holds the file.
class RecordLocks {
 public:
  virtual ~RecordLocks() = default;
  // Takes the record's lock (counted: every Acquire needs its Release),
  // waiting up to `wait` for another holder: 0, or 84 when still held
  // (another status when the store cannot say).
  [[nodiscard]] virtual int16_t Acquire(int64_t id, std::chrono::milliseconds wait) = 0;
  virtual void Release(int64_t id) = 0;
  virtual bool Holds(int64_t id) const = 0;
};

class LockFile final : public RecordLocks {
 public:
  explicit LockFile(int fd) : fd_(fd) {}
  ~LockFile() override;
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  int16_t Acquire(int64_t id, std::chrono::milliseconds wait) override;
  void Release(int64_t id) override;
  bool Holds(int64_t id) const override { return counts_.count(id) > 0; }

 private:
  bool TryLock(int64_t id, bool& busy);
  int fd_;  // -1: the file cannot carry locks; they hold in this process only
  std::map<int64_t, int> counts_;
};

class LockTable {
 public:
  // The lock file of the database at `path`, shared with the handles that
  // already have it.
  std::shared_ptr<LockFile> Attach(const std::filesystem::path& path);

 private:
  std::map<std::pair<dev_t, ino_t>, std::weak_ptr<LockFile>> files_;
};

}  // namespace kelvor
