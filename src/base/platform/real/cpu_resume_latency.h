// One CPU's own limit on how late it may wake from idle, the kernel's file
// cpuN/power/pm_qos_resume_latency_us: "n/a" asks for no latency at all
// (the CPU only polls when idle), "0" sets no limit, a number is a limit
// in microseconds. It asks nothing of the other CPUs, which is why the
// keyer prefers it to the system-wide request; but it is a setting, not a
// request tied to a descriptor, and outlives the process unless written
// back: the value found is kept and put back on release, and on the fatal
// signals the terminal session catches.
#pragma once
#include <string>

namespace kelvor {

constexpr const char* kCpuDirectory = "/sys/devices/system/cpu";

// The file of CPU cpu under directory (kCpuDirectory, or a test's).
std::string ResumeLatencyFile(const std::string& directory, int cpu);

class CpuResumeLatency {
 public:
  CpuResumeLatency() = default;
  ~CpuResumeLatency() { PutBack(); }
  CpuResumeLatency(const CpuResumeLatency&) = delete;
  CpuResumeLatency& operator=(const CpuResumeLatency&) = delete;

  // Asks file for no resume latency. False, with nothing changed, where it
  // cannot be read, reads as no value this code could put back, or cannot
  // be written. A CPU already asked for none by someone else is left so.
  bool Ask(const std::string& file);
  // Writes back the value found, unless the file no longer reads "n/a"
  // (someone changed it since, and theirs stands). A no-op when not held.
  void PutBack();
  bool Held() const { return held_; }

 private:
  std::string file_;
  std::string found_;
  bool held_ = false;
  bool wrote_ = false;
};

// Async-signal-safe: puts back the value of the request held now, if any,
// for a process about to die of a signal.
void PutBackCpuResumeLatencyAtSignal();

}  // namespace kelvor
