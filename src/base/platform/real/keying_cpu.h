// What the keying thread asks of the CPUs while elements are keyed. Between
// edges the CPU it sleeps on goes idle, and from a deep idle state it
// wakes up to 0.7 ms late: that lateness would be the edge's error. So the
// thread is pinned to the CPU it runs on and that CPU alone is asked for
// no resume latency; where that CPU's setting cannot be written, the
// system-wide request keeps every CPU awake instead; where neither is
// allowed, nothing is asked. Pinned without the CPU's own setting the
// thread would only lose the choice of a free CPU, so it is never pinned
// alone.
#pragma once
#include <sched.h>

#include <string>

#include "base/platform/real/cpu_latency_request.h"
#include "base/platform/real/cpu_resume_latency.h"

namespace kelvor {

// Where the two requests go, and the notes of the first (tests point them
// at files of their own).
struct CpuLatencyPaths {
  std::string cpuDirectory = kCpuDirectory;  // cpuN/power/pm_qos_resume_latency_us below
  std::string systemDevice = kCpuLatencyDevice;
  std::string noteDirectory = LatencyNoteDirectory();  // empty: no CPU's own setting is used
};

class KeyingCpu {
 public:
  enum class Held { kNothing, kOneCpu, kEveryCpu };

  explicit KeyingCpu(CpuLatencyPaths paths = {}) : paths_(std::move(paths)) {}
  ~KeyingCpu() { Set(false); }
  KeyingCpu(const KeyingCpu&) = delete;
  KeyingCpu& operator=(const KeyingCpu&) = delete;

  // For the calling thread. On: the best of the three that can be had.
  // Off: withdraws it and gives the thread back the CPUs it had, and puts
  // back what the notes of runs killed while keying say. Either is a no-op
  // when already so.
  void Set(bool on);
  Held held() const { return held_; }
  // What the last Set(true) could have (benchmarks report it).
  Held lastHeld() const { return last_; }
  // The CPU the thread is pinned to while kOneCpu, else -1.
  int cpu() const { return held_ == Held::kOneCpu ? cpu_ : -1; }

 private:
  bool PinAndAsk();

  CpuLatencyPaths paths_;
  CpuResumeLatency oneCpu_;
  CpuLatencyRequest everyCpu_{paths_.systemDevice};
  cpu_set_t allowed_{};  // the thread's CPUs before it was pinned
  int cpu_ = -1;
  Held held_ = Held::kNothing;
  Held last_ = Held::kNothing;
};

}  // namespace kelvor
