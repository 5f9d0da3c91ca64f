// What the tests of the keyer's CPU requests look at: a directory of files
// in the place of the CPUs' resume latency settings, the CPUs the calling
// thread may run on, and the process's open descriptors.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kelvor::test {

// cpuN/power/pm_qos_resume_latency_us for every CPU the calling thread may
// run on, each reading value.
class CpuSettingFiles {
 public:
  CpuSettingFiles(std::filesystem::path directory, const std::string& value);
  const std::filesystem::path& path() const { return directory_; }
  std::string Read(int cpu) const;
  void Write(int cpu, const std::string& text) const;
  // The CPUs whose file no longer reads as made, with what each reads.
  std::map<int, std::string> Changed() const;

 private:
  std::filesystem::path directory_;
  std::string value_;
  std::vector<int> cpus_;
};

std::vector<int> AllowedCpus();
size_t OpenDescriptors();

}  // namespace kelvor::test
