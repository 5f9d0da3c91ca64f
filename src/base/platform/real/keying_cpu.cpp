#include "base/platform/real/keying_cpu.h"

namespace kelvor {

// The CPU the thread runs on now: pinning there moves nothing.
bool KeyingCpu::PinAndAsk() {
  // "n/a" is written only where a note of it can be left.
  if (paths_.noteDirectory.empty()) return false;
  if (sched_getaffinity(0, sizeof allowed_, &allowed_) != 0) return false;
  const int cpu = sched_getcpu();
  if (cpu < 0 || cpu >= CPU_SETSIZE) return false;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  if (sched_setaffinity(0, sizeof one, &one) != 0) return false;
  if (!oneCpu_.Ask(ResumeLatencyFile(paths_.cpuDirectory, cpu), {paths_.noteDirectory, cpu})) {
    sched_setaffinity(0, sizeof allowed_, &allowed_);
    return false;
  }
  cpu_ = cpu;
  return true;
}

void KeyingCpu::Set(bool on) {
  if (on == (held_ != Held::kNothing)) return;
  if (on) {
    if (PinAndAsk()) {
      held_ = Held::kOneCpu;
    } else {
      everyCpu_.Set(true);
      held_ = everyCpu_.Held() ? Held::kEveryCpu : Held::kNothing;
    }
    last_ = held_;
    return;
  }
  if (held_ == Held::kOneCpu) {
    oneCpu_.PutBack();
    sched_setaffinity(0, sizeof allowed_, &allowed_);
  }
  everyCpu_.Set(false);
  held_ = Held::kNothing;
  PutBackLeftLatencies(paths_.cpuDirectory, paths_.noteDirectory);
}

}  // namespace kelvor
