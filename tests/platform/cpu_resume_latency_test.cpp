#include "base/platform/real/cpu_resume_latency.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/cpu_requests.h"
#include "support/harness.h"

namespace kelvor::test {
namespace {

void Put(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::trunc) << text;
}

// A temporary file reads as the kernel's does; a value written without the
// kernel's newline shows that nobody wrote the file since.
TEST(CpuResumeLatency, AsksForNoLatencyAndPutsBackWhatItFound) {
  struct Case {
    const char* found;
    const char* whileHeld;
    const char* after;
  } cases[] = {
      {"0\n", "n/a\n", "0\n"},         // no limit set: the usual
      {"125\n", "n/a\n", "125\n"},     // someone's own limit
      {"n/a", "n/a", "n/a"},           // already asked for none: left alone
  };
  TempDir dir;
  const std::filesystem::path file = dir / "pm_qos_resume_latency_us";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found);
    Put(file, c.found);
    CpuResumeLatency request;
    ASSERT_TRUE(request.Ask(file));
    EXPECT_TRUE(request.Held());
    EXPECT_EQ(ReadFile(file), c.whileHeld);
    request.PutBack();
    EXPECT_FALSE(request.Held());
    EXPECT_EQ(ReadFile(file), c.after);
    request.PutBack();
    EXPECT_EQ(ReadFile(file), c.after) << "put back once only";
  }
}

TEST(CpuResumeLatency, PutsBackWhenDestroyedAndLeavesAChangeMadeByOthers) {
  TempDir dir;
  const std::filesystem::path file = dir / "pm_qos_resume_latency_us";
  Put(file, "0\n");
  {
    CpuResumeLatency request;
    ASSERT_TRUE(request.Ask(file));
  }
  EXPECT_EQ(ReadFile(file), "0\n") << "destroyed while held";

  CpuResumeLatency request;
  ASSERT_TRUE(request.Ask(file));
  Put(file, "40");  // another program sets its own limit meanwhile
  request.PutBack();
  EXPECT_EQ(ReadFile(file), "40");
}

// A process dying of a signal cannot unwind: its handler puts the value
// back by itself, and what is put back stays put.
TEST(CpuResumeLatency, TheSignalHandlersPutBackTheRequestHeld) {
  TempDir dir;
  const std::filesystem::path file = dir / "pm_qos_resume_latency_us";
  Put(file, "0\n");
  PutBackCpuResumeLatencyAtSignal();
  EXPECT_EQ(ReadFile(file), "0\n") << "nothing held: nothing written";

  CpuResumeLatency request;
  ASSERT_TRUE(request.Ask(file));
  PutBackCpuResumeLatencyAtSignal();
  EXPECT_EQ(ReadFile(file), "0\n");
  request.PutBack();
  EXPECT_EQ(ReadFile(file), "0\n");

  ASSERT_TRUE(request.Ask(file));
  request.PutBack();
  Put(file, "n/a");  // asked by someone else after the request ended
  PutBackCpuResumeLatencyAtSignal();
  EXPECT_EQ(ReadFile(file), "n/a") << "a request put back is disarmed";
}

// Where the setting cannot be read, read as a value that could be put
// back, or written, nothing changes and nothing is held.
TEST(CpuResumeLatency, ASettingThatCannotBeUsedChangesNothing) {
  TempDir dir;
  std::filesystem::create_directory(dir / "a-directory");
  Put(dir / "wording", "no constraint\n");
  Put(dir / "empty", "");
  Put(dir / "negative", "-1\n");
  struct Case {
    const char* what;
    std::filesystem::path file;
  } cases[] = {
      {"no such file (a kernel without it)", dir / "missing"},
      {"a directory", dir / "a-directory"},
      {"a wording that could not be written back", dir / "wording"},
      {"empty", dir / "empty"},
      {"not a number of microseconds", dir / "negative"},
      // A number nobody may write, root included (a read-only sysctl).
      {"a setting that refuses the write", "/proc/sys/kernel/ngroups_max"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!std::filesystem::exists(c.file) && c.file.filename() != "missing") continue;
    const std::string before = std::filesystem::is_regular_file(c.file) ? ReadFile(c.file) : "";
    const size_t descriptors = OpenDescriptors();
    CpuResumeLatency request;
    EXPECT_FALSE(request.Ask(c.file));
    EXPECT_FALSE(request.Held());
    request.PutBack();
    EXPECT_EQ(OpenDescriptors(), descriptors);
    if (std::filesystem::is_regular_file(c.file)) {
      EXPECT_EQ(ReadFile(c.file), before);
    }
  }
}

}  // namespace
}  // namespace kelvor::test
