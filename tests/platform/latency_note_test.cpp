// The note a keying span leaves while a CPU reads "n/a": written before
// "n/a" is, gone with the put-back, and what puts a CPU right after a run
// killed while keying (a real second process, killed with SIGKILL), at a
// later start and at the end of every keying span. Every file is a
// test's own: a directory in the place of the CPUs' settings and one for
// the notes.
#include "base/platform/real/latency_note.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "base/platform/real/cpu_resume_latency.h"
#include "base/platform/real/keying_cpu.h"
#include "storage/child_process.h"
#include "support/cpu_requests.h"
#include "support/harness.h"
#include "support/latency_fifo.h"

namespace kelvor::test {
namespace {

namespace fs = std::filesystem;

class LatencyNotes : public ::testing::Test {
 protected:
  LatencyNotes() { fs::create_directories(notes); }
  std::string Cpu(int cpu) const { return ResumeLatencyFile(cpus.string(), cpu); }
  void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::trunc) << text;
  }
  // The notes there are, by file name, with what each holds.
  std::map<std::string, std::string> Notes() const {
    std::map<std::string, std::string> found;
    for (const auto& e : fs::directory_iterator(notes))
      found[e.path().filename().string()] = ReadFile(e.path());
    return found;
  }
  // A run that asks CPU cpu for no latency and is killed while it holds it.
  void KilledWhileKeying(int cpu) {
    ChildProcess run([&](ChildProcess& self) {
      CpuResumeLatency request;
      self.Send(request.Ask(Cpu(cpu), {notes.string(), cpu}) ? 1 : 0);
      self.Hold();
    });
    ASSERT_EQ(run.Receive(), 1);
    run.Kill();
  }

  TempDir dir;
  fs::path cpus = dir / "cpu";
  fs::path notes = dir / "notes";
};

TEST_F(LatencyNotes, TheValueFoundIsNotedBeforeNaAndTheNoteGoesWithThePutBack) {
  Put(Cpu(3), "0\n");
  CpuResumeLatency request;
  ASSERT_TRUE(request.Ask(Cpu(3), {notes.string(), 3}));
  EXPECT_EQ(ReadFile(Cpu(3)), "n/a\n");
  const std::string name = "kelvor-cpu-latency." + std::to_string(getpid());
  EXPECT_EQ(Notes(), (std::map<std::string, std::string>{{name, "3 0\n"}}));
  request.PutBack();
  EXPECT_EQ(ReadFile(Cpu(3)), "0\n");
  EXPECT_TRUE(Notes().empty());

  // Where no note can be left, "n/a" is not written either.
  fs::remove_all(notes);
  EXPECT_FALSE(request.Ask(Cpu(3), {notes.string(), 3}));
  EXPECT_FALSE(request.Held());
  EXPECT_EQ(ReadFile(Cpu(3)), "0\n");
}

TEST_F(LatencyNotes, ARunKilledWhileKeyingIsPutRightByTheNextOne) {
  Put(Cpu(2), "0\n");
  Put(Cpu(5), "125\n");
  KilledWhileKeying(2);
  KilledWhileKeying(5);
  EXPECT_EQ(ReadFile(Cpu(2)), "n/a\n") << "nothing ran to put it back";
  EXPECT_EQ(Notes().size(), 2u);
  Put(Cpu(5), "40\n");  // set by someone since: theirs stands
  PutBackLeftLatencies(cpus.string(), notes.string());
  EXPECT_EQ(ReadFile(Cpu(2)), "0\n");
  EXPECT_EQ(ReadFile(Cpu(5)), "40\n");
  EXPECT_TRUE(Notes().empty());
}

// A living run's note is its own; what is no note of a run is left as it
// is; a note that says nothing usable goes, and changes nothing.
TEST_F(LatencyNotes, OnlyTheNotesOfRunsThatAreOverArePutBack) {
  Put(Cpu(1), "0\n");
  ChildProcess alive([&](ChildProcess& self) {
    CpuResumeLatency request;
    self.Send(request.Ask(Cpu(1), {notes.string(), 1}) ? 1 : 0);
    self.Hold();
  });
  ASSERT_EQ(alive.Receive(), 1);
  Put(notes / "kelvor-cpu-latency.1.new", "1 0\n");  // a draft: no note yet
  Put(notes / "other-program.1", "1 0\n");
  Put(notes / "kelvor-cpu-latency.12345678", "garbage\n");
  Put(notes / "kelvor-cpu-latency.12345679", "7 -1\n");
  PutBackLeftLatencies(cpus.string(), notes.string());
  EXPECT_EQ(ReadFile(Cpu(1)), "n/a\n");
  EXPECT_EQ(Notes().size(), 3u) << "the living run's, the draft and the other program's";
  EXPECT_FALSE(fs::exists(Cpu(7)));
  alive.Kill();
  PutBackLeftLatencies(cpus.string(), notes.string());
  EXPECT_EQ(ReadFile(Cpu(1)), "0\n");
  EXPECT_EQ(Notes().size(), 2u);
}

// The end of a keying span puts back what a run killed while keying left
// on any CPU; without a place for notes the CPU's own setting is not used
// at all, and the system-wide request stands in.
TEST_F(LatencyNotes, TheEndOfAKeyingSpanPutsBackAndNoNoteMeansNoNa) {
  CpuSettingFiles settings(cpus, "0");
  LatencyFifo system(dir / "cpu_dma_latency");
  const int left = AllowedCpus().back();
  KilledWhileKeying(left);
  ASSERT_EQ(settings.Changed(), (std::map<int, std::string>{{left, "n/a\n"}}));
  {
    KeyingCpu keying({cpus.string(), system.path().string(), notes.string()});
    keying.Set(true);
    keying.Set(false);
  }
  EXPECT_TRUE(settings.Changed().empty());
  EXPECT_TRUE(Notes().empty());

  KeyingCpu keying({cpus.string(), system.path().string(), ""});
  keying.Set(true);
  EXPECT_EQ(keying.held(), KeyingCpu::Held::kEveryCpu);
  EXPECT_TRUE(settings.Changed().empty());
  keying.Set(false);
  EXPECT_FALSE(system.Take().held);
}

}  // namespace
}  // namespace kelvor::test
