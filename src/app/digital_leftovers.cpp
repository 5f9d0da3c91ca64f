#include "app/digital_leftovers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "contest/core/regular_file.h"

namespace kelvor {

std::string LeftoversFileName(const Program& p) { return p.logbook.contestName + ".DIG.adi"; }

std::string WithNote(const std::string& record, const std::string& note) {
  const std::string field = "<APP_KELVOR_NOTE:" + std::to_string(note.size()) + ">" + note + " ";
  size_t end = record.size();
  for (size_t at = 0; (at = record.find('<', at)) != std::string::npos; ++at)
    if (record.size() - at >= 5 && (record.compare(at, 5, "<EOR>") == 0 ||
                                    record.compare(at, 5, "<eor>") == 0))
      end = at;
  return record.substr(0, end) + field + record.substr(end);
}

bool KeepForLoggingByHand(Program& p, const std::string& record) {
  const int fd = OpenRegularFile(p.options.dataDir / LeftoversFileName(p),
                                 O_WRONLY | O_APPEND | O_CREAT);
  if (fd < 0) return false;
  struct stat st {};
  std::string text;
  if (fstat(fd, &st) == 0 && st.st_size == 0)
    text = "Contacts from a digital-mode program that KELVOR could not log\r\n"
           "<ADIF_VER:5>3.1.0 <PROGRAMID:6>KELVOR <EOH>\r\n";
  text += record + "\r\n";
  bool ok = true;
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    ok = n > 0;
    if (ok) done += size_t(n);
  }
  ok = fsync(fd) == 0 && ok;
  return close(fd) == 0 && ok;
}

std::string LeftoversFileProblem(const Program& p) {
  const std::string file = LeftoversFileName(p);
  const std::filesystem::path path = p.options.dataDir / file;
  const std::string what = NotARegularFile(path);
  if (!what.empty()) return file + " is " + what + ", not a file.";
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return "";
  // Tried as the record would be written, nothing appended.
  const int fd = OpenRegularFile(path, O_WRONLY | O_APPEND);
  if (fd >= 0) {
    close(fd);
    return "";
  }
  const bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
  return file + " cannot be written (" + (denied ? "permission" : std::strerror(errno)) + ").";
}

}  // namespace kelvor
