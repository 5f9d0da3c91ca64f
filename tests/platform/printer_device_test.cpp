// The real printer device: line printer paths and print commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/real/device_factory.h"
#include "support/harness.h"

namespace kelvor::test {
namespace {

TEST(PrinterDevice, CommandGetsEachLineOnItsInputWithCrLf) {
  TempDir dir;
  const std::string out = (dir / "printed.txt").string();
  auto printer = MakePrinter("cat >> '" + out + "'");
  EXPECT_TRUE(printer->PrintLine("FM05 NC B 3 FN31 W1AW       12/01/91 14:05 ADD"));
  // Log data is never part of a command line.
  const std::string nasty = "$(touch " + (dir / "ran").string() + "); `touch x` ' \" ;|&";
  EXPECT_TRUE(printer->PrintLine(nasty));
  EXPECT_EQ(ReadFile(out), "FM05 NC B 3 FN31 W1AW       12/01/91 14:05 ADD\r\n" + nasty + "\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
}

TEST(PrinterDevice, FailuresAreNotReady) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string choice;
  };
  const std::vector<Case> cases = {
      {"command fails", "cat > /dev/null; exit 3"},
      {"no such command", "/no/such/print-command"},
      {"no such device", "/dev/kelvor-no-such-lp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(MakePrinter(c.choice)->PrintLine("FM05 NC B 3"));
  }
  EXPECT_TRUE(MakePrinter("/dev/null")->PrintLine("FM05 NC B 3"));
}

TEST(PrinterDevice, CommandThatStopsReadingDoesNotEndTheProgram) {
  // More than a pipe holds, to a command that closes its input: the write
  // fails with a broken pipe, which must not take this process down.
  auto printer = MakePrinter("exec 0<&-; exit 0");
  EXPECT_FALSE(printer->PrintLine(std::string(1 << 20, 'x')));
  EXPECT_TRUE(MakePrinter("cat > /dev/null")->PrintLine("still here"));
}

}  // namespace
}  // namespace kelvor::test
