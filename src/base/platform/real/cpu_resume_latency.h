// One CPU's own limit on how late it may wake from idle, the kernel's file
// cpuN/power/pm_qos_resume_latency_us: "n/a" asks for no latency at all
// (the CPU only polls when idle), "0" sets no limit, a number is a limit
// in microseconds. It asks nothing of the other CPUs, which is why the
// keyer prefers it to the system-wide request; but it is a setting, not a
// request tied to a descriptor, and outlives the process unless written
// back: the value found is kept and put back on release, and on the fatal
// signals the terminal session catches; against the signal nothing
// catches (SIGKILL) a note of it is left first (latency_note.h).
#pragma once
#include <string>

#include "base/platform/real/latency_note.h"

namespace kelvor {

constexpr const char* kCpuDirectory = "/sys/devices/system/cpu";

// The file of CPU cpu under directory (kCpuDirectory, or a test's).
std::string ResumeLatencyFile(const std::string& directory, int cpu);

// True for what the kernel shows and takes back alike: "n/a" or a number
// of microseconds.
bool CanPutBackResumeLatency(const std::string& value);
// Writes value into file if the file still reads "n/a" (else someone
// changed it since, and theirs stands).
void PutBackResumeLatency(const std::string& file, const std::string& value);

// Where a request notes what it wrote: the CPU whose file it is, and the
// note's directory (empty: no note).
struct LatencyNoteOf {
  std::string directory;
  int cpu = -1;
};

class CpuResumeLatency {
 public:
  CpuResumeLatency() = default;
  ~CpuResumeLatency() { PutBack(); }
  CpuResumeLatency(const CpuResumeLatency&) = delete;
  CpuResumeLatency& operator=(const CpuResumeLatency&) = delete;

  // Asks file for no resume latency, having noted first what it found
  // where `note` says. False, with nothing changed, where it cannot be
  // read, reads as no value this code could put back, cannot be noted, or
  // cannot be written. A CPU already asked for none by someone else is
  // left so, and nothing noted.
  bool Ask(const std::string& file, const LatencyNoteOf& note = {});
  // Writes back the value found, unless the file no longer reads "n/a"
  // (someone changed it since, and theirs stands). A no-op when not held.
  void PutBack();
  bool Held() const { return held_; }

 private:
  std::string file_;
  std::string found_;
  LatencyNote note_;
  bool held_ = false;
  bool wrote_ = false;
};

// Async-signal-safe: puts back the value of the request held now, if any,
// for a process about to die of a signal.
void PutBackCpuResumeLatencyAtSignal();

}  // namespace kelvor
