/*
 * Runs a stdio stream over a descriptor from OpenRegularFile, so that the kind of file is settled
 * before stdio touches it.
 */
#include "contest/core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "contest/core/regular_file.h"

namespace kelvor {

bool TextFile::Open(const std::filesystem::path& path, const char* mode) {
  Close();
  path_ = path;
  const std::string m = mode;
  const bool plus = m.find('+') != std::string::npos;
  int flags = plus ? O_RDWR : O_WRONLY;
  if (m[0] == 'r') flags = plus ? O_RDWR : O_RDONLY;
  if (m[0] == 'w') flags |= O_CREAT | O_TRUNC;
  if (m[0] == 'a') flags |= O_CREAT | O_APPEND;
  // Only a regular file: a FIFO or a device in its place would block the
  // program or feed it without end.
  int fd = OpenRegularFile(path, flags);
  if (fd < 0) return false;
  f_ = fdopen(fd, mode);
  // fdopen owns the descriptor only when it succeeds; otherwise it has to be closed here or it
  // would leak.
  if (!f_) close(fd);
  return f_ != nullptr;
}

bool TextFile::WriteLine(const std::string& line) {
  if (!f_) return false;
  std::string s = line + "\r\n";
  if (std::fwrite(s.data(), 1, s.size(), f_) != s.size()) return false;
  if (std::fflush(f_) != 0) return false;
  return fsync(fileno(f_)) == 0;
}

bool TextFile::ReadLine(std::string& line) {
  if (!f_) return false;
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(f_)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += char(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A last line without a newline still counts, and so does an empty line, whose newline was read.
  return any;
}

bool TextFile::StillAtPath() const {
  struct stat held {}, named {};
  if (!f_ || fstat(fileno(f_), &held) != 0 || stat(path_.c_str(), &named) != 0) return false;
  // Device and inode together identify a file, so another file under the same name compares
  // unequal.
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino && held.st_nlink > 0;
}

bool TextFile::Close() {
  if (!f_) return true;
  bool ok = std::fflush(f_) == 0;
  // EINVAL means that the descriptor does not support syncing, which is not taken as lost data.
  ok = (fsync(fileno(f_)) == 0 || errno == EINVAL) && ok;
  // fclose stands before the && so that it runs even after a failed flush or sync.
  ok = std::fclose(f_) == 0 && ok;
  f_ = nullptr;
  return ok;
}

}  // namespace kelvor
