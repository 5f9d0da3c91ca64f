#include "base/platform/real/cpu_resume_latency.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace kelvor {

namespace {

constexpr const char* kNoLatency = "n/a";

// What a signal handler needs to put the setting back. Handlers reach only
// static storage, so this one record lives here (as the terminal's does);
// it is filled while disarmed and armed after, so a handler never reads it
// half written. It holds the request made last: the keyer makes one at a time.
struct SignalRecord {
  char file[256] = {};
  char value[16] = {};
  char note[256] = {};  // empty: none
  const void* owner = nullptr;
  volatile sig_atomic_t armed = 0;
};
SignalRecord shared;

void Arm(const void* owner, const std::string& file, const std::string& value,
         const std::string& note) {
  shared.armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (file.size() >= sizeof shared.file || value.size() + 1 >= sizeof shared.value ||
      note.size() >= sizeof shared.note)
    return;
  std::memcpy(shared.file, file.c_str(), file.size() + 1);
  std::memcpy(shared.note, note.c_str(), note.size() + 1);
  std::memcpy(shared.value, value.c_str(), value.size());
  shared.value[value.size()] = '\n';
  shared.value[value.size() + 1] = '\0';
  shared.owner = owner;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  shared.armed = 1;
}

void Disarm(const void* owner) {
  if (shared.owner == owner) shared.armed = 0;
}

// Non-blocking throughout: nothing here may hold the keyer up.
bool ReadValue(const std::string& file, std::string& value) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  char buf[32];
  ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  if (n <= 0 || size_t(n) == sizeof buf) return false;
  value.assign(buf, size_t(n));
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return true;
}

bool WriteValue(const std::string& file, const std::string& value) {
  int fd = open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  const std::string line = value + "\n";
  bool ok = write(fd, line.data(), line.size()) == ssize_t(line.size());
  close(fd);
  return ok;
}

}  // namespace

// Anything else (another kernel's wording) is left untouched.
bool CanPutBackResumeLatency(const std::string& value) {
  if (value == kNoLatency) return true;
  if (value.empty() || value.size() > 10) return false;
  for (char c : value)
    if (c < '0' || c > '9') return false;
  return true;
}

void PutBackResumeLatency(const std::string& file, const std::string& value) {
  std::string now;
  if (ReadValue(file, now) && now == kNoLatency) WriteValue(file, value);
}

std::string ResumeLatencyFile(const std::string& directory, int cpu) {
  return directory + "/cpu" + std::to_string(cpu) + "/power/pm_qos_resume_latency_us";
}

bool CpuResumeLatency::Ask(const std::string& file, const LatencyNoteOf& note) {
  PutBack();
  std::string found;
  if (!ReadValue(file, found) || !CanPutBackResumeLatency(found)) return false;
  wrote_ = found != kNoLatency;
  if (wrote_) {
    if (!note.directory.empty() && !note_.Write(note.directory, note.cpu, found)) {
      wrote_ = false;
      return false;
    }
    Arm(this, file, found, note_.path());
    if (!WriteValue(file, kNoLatency)) {
      Disarm(this);
      note_.Remove();
      wrote_ = false;
      return false;
    }
  }
  file_ = file;
  found_ = found;
  held_ = true;
  return true;
}

void CpuResumeLatency::PutBack() {
  if (!held_) return;
  held_ = false;
  if (!wrote_) return;
  wrote_ = false;
  PutBackResumeLatency(file_, found_);
  Disarm(this);
  note_.Remove();
}

void PutBackCpuResumeLatencyAtSignal() {
  if (!shared.armed) return;
  shared.armed = 0;
  int fd = open(shared.file, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  ssize_t w = write(fd, shared.value, strlen(shared.value));
  (void)w;  // nothing more can be done in a dying process
  close(fd);
  if (shared.note[0]) unlink(shared.note);
}

}  // namespace kelvor
