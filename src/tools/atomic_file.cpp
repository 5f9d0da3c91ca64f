/*
 * Replaces an output file whole, or writes into a FIFO or character device. WriteOutput follows
 * links to their end, looks at what is there and picks one of the two ways; OutputTakes makes the
 * same check but writes nothing. Failures come back as false with the reason in error. Where that
 * reason comes from errno, Fails must run before any cleanup call that could change it.
 */
#include "tools/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvor {

namespace {
// Returns false whatever happens, so a caller can report and give up in one statement. It reads
// errno itself, which is why callers call it ahead of close and unlink.
bool Fails(const std::string& what, std::string& error) {
  error = what + ": " + std::strerror(errno);
  return false;
}

// Where a chain of links ends; the path itself when it is no link.
bool Resolve(const std::filesystem::path& path, std::filesystem::path& target, std::string& error) {
  target = path;
  // The bound ends a ring of links such as a to b to a. A chain of 39 links still resolves, since
  // the fortieth lstat then sees what lies at the end.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    // A missing name counts as resolved: target is then the place where a new file is to be made.
    if (lstat(target.c_str(), &st) != 0)
      return errno == ENOENT || Fails("cannot write " + path.string(), error);
    if (!S_ISLNK(st.st_mode)) return true;
    std::error_code ec;
    std::filesystem::path to = std::filesystem::read_symlink(target, ec);
    if (ec) {
      error = "cannot write " + path.string() + ": " + ec.message();
      return false;
    }
    // A relative link counts from the directory that holds it: /a/b/log pointing to ../out gives
    // /a/b/../out.
    target = to.is_absolute() ? to : target.parent_path() / to;
  }
  error = "cannot write " + path.string() + ": too many links";
  return false;
}

// All of text to an open FIFO or device. A reader that goes away gives a
// write error here instead of ending the program.
bool WriteAllTo(int fd, const std::string& text) {
  sigset_t pipe, old;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  // Blocked in this thread, SIGPIPE stays pending and write returns EPIPE instead.
  pthread_sigmask(SIG_BLOCK, &pipe, &old);
  bool ok = true;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0)
      done += size_t(n);
    else if (!(n < 0 && errno == EINTR))
      ok = false;
  }
  // The signal calls below may change errno, and the caller still needs the cause of the failed
  // write.
  const int saved = errno;
  // Takes the pending SIGPIPE off before the old mask returns, or it would be delivered at that
  // moment. The zero timeout keeps this from waiting when none is pending.
  if (!ok && errno == EPIPE) {
    timespec zero{0, 0};
    sigtimedwait(&pipe, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return ok;
}

bool WriteInPlace(const std::filesystem::path& shown, const std::filesystem::path& target,
                  const std::string& text, std::string& error) {
  // Not blocking on the open: a FIFO nobody reads fails at once.
  int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENXIO) {
      error = "cannot write " + shown.string() + ": nothing reads from it";
      return false;
    }
    return Fails("cannot write " + shown.string(), error);
  }
  struct stat st {};
  // Checks the opened descriptor, not the name, because the name may have been given to something
  // else since KindOf looked.
  if (fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
    close(fd);
    error = "cannot write " + shown.string() + ": it changed while it was opened";
    return false;
  }
  // Back to blocking, so that a full FIFO makes write wait for its reader; otherwise EAGAIN would
  // end WriteAllTo as a failure.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  bool ok = WriteAllTo(fd, text);
  if (!ok) Fails("cannot write " + shown.string(), error);
  if (close(fd) != 0 && ok) ok = Fails("cannot write " + shown.string(), error);
  return ok;
}
}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text,
                         std::string& error) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  // The temporary file must share the directory because rename cannot cross file systems. For
  // out.log the template is .out.log.XXXXXX, and mkstemp puts the real name into temp.
  std::string temp = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = mkstemp(temp.data());
  // The new file is made beside the old one; where that cannot be (a
  // kernel's file in /proc, a directory without the right) that is the
  // cause to name.
  if (fd < 0) {
    struct stat st {};
    const bool replacing = stat(path.c_str(), &st) == 0;
    return Fails("cannot write " + path.string() + ": no new file can be made in " + dir.string() +
                     (replacing ? " to replace it" : ""),
                 error);
  }

  // mkstemp gives the file mode 0600, so the usual mode is set by hand: a mask of 022 gives 0644.
  // The mask can only be read by setting it, hence the two calls.
  mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
  size_t done = 0;
  while (ok && done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) done += size_t(n);
    else if (!(n < 0 && errno == EINTR)) ok = false;
  }
  // Synced before the rename, so that after a crash path does not name a file whose contents never
  // reached the disk.
  ok = ok && fsync(fd) == 0;
  if (!ok) {
    Fails("cannot write " + path.string(), error);
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  if (close(fd) != 0) {
    Fails("cannot write " + path.string(), error);
    unlink(temp.c_str());
    return false;
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    Fails("cannot write " + path.string(), error);
    unlink(temp.c_str());
    return false;
  }
  // The new name reaches the disk with the directory.
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure here is not reported, as the file already stands complete under its name.
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

namespace {
enum class OutputKind { kRefused, kFile, kInPlace };

// What path is to an export, at the end of its links.
OutputKind KindOf(const std::filesystem::path& path, std::filesystem::path& target,
                  std::string& error) {
  if (!Resolve(path, target, error)) return OutputKind::kRefused;
  struct stat st {};
  if (stat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return OutputKind::kFile;
    Fails("cannot write " + path.string(), error);
    return OutputKind::kRefused;
  }
  if (S_ISREG(st.st_mode)) return OutputKind::kFile;
  if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) return OutputKind::kInPlace;
  error = "cannot write " + path.string() + ": " +
          (S_ISDIR(st.st_mode) ? "it is a directory"
                               : "it is neither a file, a FIFO nor a character device");
  return OutputKind::kRefused;
}
}  // namespace

bool OutputTakes(const std::filesystem::path& path, std::string& error) {
  std::filesystem::path target;
  return KindOf(path, target, error) != OutputKind::kRefused;
}

bool WriteOutput(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::filesystem::path target;
  switch (KindOf(path, target, error)) {
    case OutputKind::kFile:
      // Passes target, not path: rename would replace a link itself, and this way the link stays
      // and the file it leads to is replaced.
      return WriteFileAtomically(target, text, error);
    case OutputKind::kInPlace:
      return WriteInPlace(path, target, text, error);
    case OutputKind::kRefused:
      break;
  }
  return false;
}

}  // namespace kelvor
