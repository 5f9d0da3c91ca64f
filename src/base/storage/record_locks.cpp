/*
 * Turns record ids into one-byte write locks on the database file and counts the holds. Acquire
 * looks in counts_ first and asks the kernel through TryLock only for the first hold of an id;
 * Release gives the byte back at the last one. LockTable hands out one LockFile for each file, so
 * its handles share descriptor and counts.
 */
#include "base/storage/record_locks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "base/storage/record_manager.h"

namespace kelvor {
namespace {

// Far above SQLite's lock bytes (around 1 GiB) and any real file size.
constexpr off_t kLockBase = off_t(1) << 62;

struct flock LockRange(int64_t id, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  // Record 5 is the single byte at 2^62 + 5; a lock may lie past the end of the file.
  fl.l_start = kLockBase + off_t(id);
  fl.l_len = 1;
  fl.l_pid = 0;  // required for open-file-description locks
  return fl;
}

}  // namespace

LockFile::~LockFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool LockFile::TryLock(int64_t id, bool& busy) {
  busy = false;
  if (fd_ < 0) return true;
  struct flock fl = LockRange(id, F_WRLCK);
  if (fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
  if (errno == EAGAIN || errno == EACCES) {
    busy = true;
    return false;
  }
  // A file system without record locks: this process's own count stands.
  return true;
}

int16_t LockFile::Acquire(int64_t id, std::chrono::milliseconds wait) {
  auto held = counts_.find(id);
  if (held != counts_.end()) {
    ++held->second;
    return status::kOk;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    bool busy = false;
    if (TryLock(id, busy)) {
      counts_[id] = 1;
      return status::kOk;
    }
    // Checked after the try, so a wait of zero still makes one attempt. The pauses run 1, 2, 4, 8,
    // 16 and then 20 ms.
    if (std::chrono::steady_clock::now() >= deadline) return status::kRecordLocked;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
}

void LockFile::Release(int64_t id) {
  auto held = counts_.find(id);
  if (held == counts_.end()) return;
  if (--held->second > 0) return;
  counts_.erase(held);
  if (fd_ < 0) return;
  struct flock fl = LockRange(id, F_UNLCK);
  fcntl(fd_, F_OFD_SETLK, &fl);
}

std::shared_ptr<LockFile> LockTable::Attach(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    return std::make_shared<LockFile>(-1);
  }
  // Device and inode identify the file itself, so two paths to it meet in one entry.
  auto id = std::make_pair(st.st_dev, st.st_ino);
  if (auto existing = files_[id].lock()) {
    ::close(fd);
    return existing;
  }
  auto file = std::make_shared<LockFile>(fd);
  files_[id] = file;
  return file;
}

}  // namespace kelvor
