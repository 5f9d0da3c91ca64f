// The real shell device without a terminal: which program it runs, the
// display handed over around it, and the signal handling put back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "base/platform/real/device_factory.h"
#include "support/harness.h"

namespace kelvor::test {
namespace {

class CountingDisplay : public Display {
 public:
  void Refresh(const TextScreen&) override {}
  int VideoMode() override { return 3; }
  void Suspend() override { log += "S"; }
  void Resume() override { log += "R"; }
  std::string log;
};

class ShellEnv {
 public:
  explicit ShellEnv(const char* value) {
    if (const char* old = std::getenv("SHELL")) saved_ = old;
    had_ = std::getenv("SHELL") != nullptr;
    if (value) setenv("SHELL", value, 1);
    else unsetenv("SHELL");
  }
  ~ShellEnv() {
    if (had_) setenv("SHELL", saved_.c_str(), 1);
    else unsetenv("SHELL");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

// Standard input from a file while it lives: the shell's commands. What the
// device says to the screen goes to /dev/null, not over the test's output.
class StdinFrom {
 public:
  explicit StdinFrom(const std::filesystem::path& path) : saved_(dup(0)), savedOut_(dup(1)) {
    int fd = open(path.c_str(), O_RDONLY);
    dup2(fd, 0);
    close(fd);
    fd = open("/dev/null", O_WRONLY);
    dup2(fd, 1);
    close(fd);
  }
  ~StdinFrom() {
    dup2(saved_, 0);
    close(saved_);
    dup2(savedOut_, 1);
    close(savedOut_);
  }

 private:
  int saved_, savedOut_;
};

TEST(ShellProcess, RunsTheUsersShellWithTheDisplayHandedOver) {
  TempDir dir;
  const auto script = dir / "myshell";
  {
    std::ofstream s(script);
    s << "#!/bin/sh\necho ran > \"" << (dir / "marker").string() << "\"\n";
  }
  chmod(script.c_str(), 0755);
  ShellEnv env(script.c_str());
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);

  CountingDisplay display;
  {
    StdinFrom input("/dev/null");
    MakeShell(display)->Run();
  }
  EXPECT_EQ(display.log, "SR");
  EXPECT_EQ(ReadFile(dir / "marker"), "ran\n");
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(ShellProcess, FallsBackToBinShWithoutAUsableShell) {
  TempDir dir;
  for (const char* value : {static_cast<const char*>(nullptr), "", "/no/such/shell"}) {
    SCOPED_TRACE(value ? value : "(unset)");
    ShellEnv env(value);
    const auto marker = dir / "marker";
    std::filesystem::remove(marker);
    {
      std::ofstream commands(dir / "commands");
      commands << "echo sh > \"" << marker.string() << "\"\nexit\n";
    }
    StdinFrom input(dir / "commands");
    CountingDisplay display;
    MakeShell(display)->Run();
    EXPECT_EQ(display.log, "SR");
    EXPECT_EQ(ReadFile(marker), "sh\n");
  }
}

}  // namespace
}  // namespace kelvor::test
