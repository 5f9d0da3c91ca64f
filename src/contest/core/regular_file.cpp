/*
 * Opens and reads files only if they are regular ones, and describes what else a path names. The
 * type is tested both before and after the open, since the name can change hands in between.
 */
#include "contest/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kelvor {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

std::string NotARegularFile(const std::filesystem::path& path) {
  struct stat link {
  }, target{};
  // A path that does not exist also gives the empty string, so an empty result does not prove
  // there is a file.
  if (lstat(path.c_str(), &link) != 0) return {};
  std::string to;
  if (S_ISLNK(link.st_mode)) {
    std::error_code ec;
    to = "a link to " + std::filesystem::read_symlink(path, ec).string();
  }
  if (stat(path.c_str(), &target) != 0) return to.empty() ? "unreadable" : to + " (missing)";
  if (S_ISREG(target.st_mode)) return {};
  // A link to a device reads like "a link to /dev/ttyS0, a character device".
  return to.empty() ? KindOf(target.st_mode) : to + ", " + KindOf(target.st_mode);
}

int OpenRegularFile(const std::filesystem::path& path, int flags, mode_t mode) {
  // Looked at before it is opened: opening a device may already do
  // something (a serial port raises its control lines).
  struct stat st {};
  // A failed stat falls through to open, so O_CREAT in flags can still make a missing file.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  // O_NONBLOCK keeps the open from hanging on a FIFO, and O_NOCTTY keeps a terminal from becoming
  // the controlling one.
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  // Something else may have taken the name since.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    // Set after close, which may change errno itself.
    errno = EINVAL;
    return -1;
  }
  // Non-blocking mode was for the open alone; the caller gets the descriptor without it.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes) {
  int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return false;
  // Cleared only once the open has succeeded; after a failed open the caller's bytes are
  // untouched.
  bytes.clear();
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      bytes.append(buf, size_t(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      // What was read before the error stays in bytes, so the caller must go by the result. An
      // interrupted read (EINTR) is simply tried again.
      ok = false;
      break;
    }
  }
  close(fd);
  return ok;
}

}  // namespace kelvor
