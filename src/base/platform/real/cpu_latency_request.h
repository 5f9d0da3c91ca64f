// A request to the kernel's power management that no CPU takes longer than
// 0 us to wake from idle: every idle CPU of the machine polls while it is
// held, so the keyer asks it only where one CPU's own setting cannot be had
// (keying_cpu.h). The kernel holds the request while its descriptor is open
// and withdraws it when the descriptor is closed (also when the process
// ends).
#pragma once
#include <string>

namespace kelvor {

constexpr const char* kCpuLatencyDevice = "/dev/cpu_dma_latency";

class CpuLatencyRequest {
 public:
  // device: the kernel's request device (tests point it elsewhere).
  explicit CpuLatencyRequest(std::string device = kCpuLatencyDevice);
  ~CpuLatencyRequest();
  CpuLatencyRequest(const CpuLatencyRequest&) = delete;
  CpuLatencyRequest& operator=(const CpuLatencyRequest&) = delete;

  // On: opens the device and asks for 0 us; where the device cannot be
  // opened or written (no permission, no such device) nothing changes.
  // Off: withdraws the request. Either is a no-op when already so.
  void Set(bool on);
  bool Held() const { return fd_ >= 0; }

 private:
  std::string device_;
  int fd_ = -1;
};

}  // namespace kelvor
