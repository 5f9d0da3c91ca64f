#include "base/platform/real/latency_note.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/platform/real/cpu_resume_latency.h"

namespace kelvor {

namespace {

constexpr const char* kNotePrefix = "kelvor-cpu-latency.";

// A directory of the user's alone: notes elsewhere could be read or
// replaced by others.
bool OwnDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && path[0] == '/' && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// A note's name: the prefix and the number of the run that wrote it.
bool IsNoteName(const char* name) {
  const size_t prefix = std::strlen(kNotePrefix);
  if (std::strncmp(name, kNotePrefix, prefix) != 0 || name[prefix] == '\0') return false;
  for (const char* c = name + prefix; *c; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}

bool WriteAll(int fd, const std::string& text) {
  return write(fd, text.data(), text.size()) == ssize_t(text.size());
}

// The CPU and value a note holds ("3 0\n"); false for anything else.
bool ReadNote(int fd, int& cpu, std::string& value) {
  char buf[64];
  const ssize_t n = read(fd, buf, sizeof buf - 1);
  if (n <= 0) return false;
  buf[n] = '\0';
  char found[32];
  if (std::sscanf(buf, "%d %31s", &cpu, found) != 2 || cpu < 0) return false;
  value = found;
  return CanPutBackResumeLatency(value);
}

}  // namespace

std::string LatencyNoteDirectory() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && OwnDirectory(runtime))
    return runtime;
  const std::string uid = std::to_string(getuid());
  if (OwnDirectory("/run/user/" + uid)) return "/run/user/" + uid;
  const std::string made = "/tmp/kelvor-" + uid;
  mkdir(made.c_str(), 0700);  // there already, or made now: looked at alike
  return OwnDirectory(made) ? made : "";
}

bool LatencyNote::Write(const std::string& directory, int cpu, const std::string& value) {
  Remove();
  const std::string path = directory + "/" + kNotePrefix + std::to_string(getpid());
  // Written under another name and locked before it gets its own: a note
  // is never seen unlocked by its run, nor half written.
  const std::string draft = path + ".new";
  const int fd = open(draft.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      !WriteAll(fd, std::to_string(cpu) + " " + value + "\n") || fsync(fd) != 0 ||
      rename(draft.c_str(), path.c_str()) != 0) {
    unlink(draft.c_str());
    close(fd);
    return false;
  }
  path_ = path;
  fd_ = fd;
  return true;
}

void LatencyNote::Remove() {
  if (fd_ < 0) return;
  unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
  path_.clear();
}

void PutBackLeftLatencies(const std::string& cpuDirectory, const std::string& noteDirectory) {
  if (noteDirectory.empty()) return;
  DIR* dir = opendir(noteDirectory.c_str());
  if (!dir) return;
  std::vector<std::string> notes;
  while (const dirent* e = readdir(dir))
    if (IsNoteName(e->d_name)) notes.push_back(noteDirectory + "/" + e->d_name);
  closedir(dir);
  for (const std::string& note : notes) {
    const int fd = open(note.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    // Locked: its run is alive, and puts its value back itself.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      int cpu = -1;
      std::string value;
      if (ReadNote(fd, cpu, value))
        PutBackResumeLatency(ResumeLatencyFile(cpuDirectory, cpu), value);
      unlink(note.c_str());
    }
    close(fd);
  }
}

}  // namespace kelvor
