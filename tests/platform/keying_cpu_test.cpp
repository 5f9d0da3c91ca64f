#include "base/platform/real/keying_cpu.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/platform/real/real_clock.h"
#include "support/cpu_requests.h"
#include "support/harness.h"
#include "support/latency_fifo.h"

namespace kelvor::test {
namespace {

const std::string kZeroMicroseconds(4, '\0');

struct Paths {
  TempDir dir;
  CpuSettingFiles cpus{dir / "cpu", "0"};
  LatencyFifo system{dir / "cpu_dma_latency"};
  std::string notes = dir.path().string();  // the notes of a span, none of the user's
  CpuLatencyPaths paths() const { return {cpus.path().string(), system.path().string(), notes}; }
};

TEST(KeyingCpu, PinsTheThreadToItsCpuAndAsksThatCpuAlone) {
  Paths files;
  const std::vector<int> allowed = AllowedCpus();
  {
    KeyingCpu keying(files.paths());
    EXPECT_TRUE(files.cpus.Changed().empty()) << "made, not asked";
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      keying.Set(true);
      ASSERT_EQ(keying.held(), KeyingCpu::Held::kOneCpu);
      const int cpu = keying.cpu();
      EXPECT_EQ(AllowedCpus(), std::vector<int>{cpu}) << "pinned to the CPU asked";
      EXPECT_EQ(files.cpus.Changed(), (std::map<int, std::string>{{cpu, "n/a\n"}}));
      LatencyFifo::Look system = files.system.Take();
      EXPECT_FALSE(system.held) << "the other CPUs are asked nothing";
      EXPECT_EQ(system.bytes, "");

      keying.Set(false);
      EXPECT_EQ(keying.held(), KeyingCpu::Held::kNothing);
      EXPECT_EQ(keying.cpu(), -1);
      EXPECT_EQ(AllowedCpus(), allowed) << "the thread's CPUs given back";
      EXPECT_TRUE(files.cpus.Changed().empty()) << "the setting put back";
    }
    keying.Set(true);
  }
  EXPECT_TRUE(files.cpus.Changed().empty()) << "destroyed while held";
  EXPECT_EQ(AllowedCpus(), allowed);
}

// Without the CPU's own setting the system-wide request is the fallback,
// and the thread is not pinned for nothing; without either, nothing
// changes at all.
TEST(KeyingCpu, FallsBackToTheSystemWideRequestThenToNothing) {
  Paths files;
  CpuSettingFiles wording(files.dir / "wording", "no constraint");
  const std::string missing = (files.dir / "missing").string();
  struct Case {
    const char* what;
    std::string cpuDirectory, systemDevice;
    KeyingCpu::Held held;
  } cases[] = {
      {"no per-CPU settings", missing, files.system.path().string(),
       KeyingCpu::Held::kEveryCpu},
      {"a setting that could not be put back", wording.path().string(),
       files.system.path().string(), KeyingCpu::Held::kEveryCpu},
      {"neither", missing, missing + "/cpu_dma_latency", KeyingCpu::Held::kNothing},
  };
  const std::vector<int> allowed = AllowedCpus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t descriptors = OpenDescriptors();
    KeyingCpu keying({c.cpuDirectory, c.systemDevice, files.notes});
    keying.Set(true);
    EXPECT_EQ(keying.held(), c.held);
    EXPECT_EQ(keying.lastHeld(), c.held);
    EXPECT_EQ(keying.cpu(), -1);
    EXPECT_EQ(AllowedCpus(), allowed) << "not pinned";
    LatencyFifo::Look system = files.system.Take();
    const bool everyCpu = c.held == KeyingCpu::Held::kEveryCpu;
    EXPECT_EQ(system.held, everyCpu);
    EXPECT_EQ(system.bytes, everyCpu ? kZeroMicroseconds : "");
    EXPECT_TRUE(wording.Changed().empty());

    keying.Set(false);
    EXPECT_EQ(keying.held(), KeyingCpu::Held::kNothing);
    EXPECT_EQ(keying.lastHeld(), c.held);
    EXPECT_FALSE(files.system.Take().held);
    EXPECT_EQ(OpenDescriptors(), descriptors);
  }
}

// The real clock keeps a CPU awake only when asked to, not for being
// punctual (real-time priority, held for a whole sending run).
TEST(RealClock, KeepsTheKeyingCpuAwakeOnlyWhileAsked) {
  Paths files;
  {
    RealClock clock(files.paths());
    clock.Punctual(true);
    EXPECT_TRUE(files.cpus.Changed().empty());
    EXPECT_FALSE(files.system.Take().held);
    clock.KeepCpuAwake(true);
    EXPECT_EQ(files.cpus.Changed().size(), 1u);
    clock.KeepCpuAwake(false);
    EXPECT_TRUE(files.cpus.Changed().empty());
    clock.Punctual(false);
    clock.KeepCpuAwake(true);
  }
  EXPECT_TRUE(files.cpus.Changed().empty()) << "the clock went while a CPU was kept awake";
  EXPECT_FALSE(files.system.Take().held);
}

}  // namespace
}  // namespace kelvor::test
