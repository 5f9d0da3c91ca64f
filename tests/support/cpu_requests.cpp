#include "support/cpu_requests.h"

#include <sched.h>

#include <fstream>
#include <stdexcept>

#include "base/platform/real/cpu_resume_latency.h"
#include "support/harness.h"

namespace kelvor::test {

CpuSettingFiles::CpuSettingFiles(std::filesystem::path directory, const std::string& value)
    : directory_(std::move(directory)), value_(value + "\n"), cpus_(AllowedCpus()) {
  for (int cpu : cpus_) {
    std::filesystem::path file = ResumeLatencyFile(directory_.string(), cpu);
    std::filesystem::create_directories(file.parent_path());
    Write(cpu, value_);
  }
}

std::string CpuSettingFiles::Read(int cpu) const {
  return ReadFile(ResumeLatencyFile(directory_.string(), cpu));
}

void CpuSettingFiles::Write(int cpu, const std::string& text) const {
  std::ofstream out(ResumeLatencyFile(directory_.string(), cpu), std::ios::trunc);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write a CPU's setting file");
}

std::map<int, std::string> CpuSettingFiles::Changed() const {
  std::map<int, std::string> changed;
  for (int cpu : cpus_) {
    std::string now = Read(cpu);
    if (now != value_) changed[cpu] = now;
  }
  return changed;
}

std::vector<int> AllowedCpus() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) throw std::runtime_error("sched_getaffinity");
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  return cpus;
}

size_t OpenDescriptors() {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++n;
  }
  return n;
}

}  // namespace kelvor::test
