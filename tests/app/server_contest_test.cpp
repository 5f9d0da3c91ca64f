// A contest kept on the database server: the whole program on it, and the
// start-up refusing a server it cannot reach.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "app/logging_script.h"
#include "support/run_command.h"

namespace kelvor::test {
namespace {

// Runs the built program in dir with `env` before it; returns its exit
// status and what it wrote to stderr.
int RunBinary(const std::filesystem::path& dir, const std::string& env, const std::string& args,
              std::string& stderrText) {
  const std::string command = "cd '" + dir.string() + "' && " + env + " '" + KELVOR_BINARY + "' " +
                              args + " 2>&1 </dev/null";
  return RunCommand(command, stderrText);
}

TEST(ServerContest, EverythingOfTheContestIsOnTheServerAndComesBackFromIt) {
  LogHarness h;
  h.OnServer();
  std::filesystem::create_directories(h.options.backupDir);
  h.Setup("TEST", "0", "FM05", "NC", "W4ABC");
  TypeContact(h, 'B', 0, "K1ABC", "FN31");
  TypeContact(h, 'B', 0, "W1AW", "FN42");
  TypeContact(h, 'C', 0, "K1ABC", "FN31");
  h.Key(AltFKey(4));  // the backup copy, from the server's lines
  h.Enter();
  h.Then([&] { EXPECT_EQ(h.Text(1, 76, 3), "DSK"); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  h.program.reset();

  const std::string text = h.LogText();
  EXPECT_EQ(text,
            "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n"
            "FM05 NC B 4 FN42 W1AW       12/01/91 14:05 ADD\r\n"
            "FM05 NC C 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n");
  EXPECT_EQ(ReadFile(h.options.backupDir / "TEST.DT6"), text);
  // Nothing but the backup directory in the directory the program ran in.
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(h.dir.path()))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"backup"});

  // Started again (another workstation would do the same): the contest's
  // record offers what was set up, and the score is the server's.
  h.Type(" ");
  h.Type("TEST\r");
  for (int i = 0; i < 4; ++i) h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Text(1, 33, 10), "Grid: FM05");
    EXPECT_EQ(h.Text(1, 53, 11), "Call: W4ABC");
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("2", "2", "2", "4"));
    EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("3", "4", "3", "12"));
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.LogText(), text);
}

TEST(ServerContest, AServerThatCannotBeReachedIsOneLineAndNothingIsMade) {
  TempDir dir;
  const std::string socketDir = (dir / "nothing").string();
  const std::string uri = "postgresql:///contest?host=" + socketDir + "&port=5999";
  for (const std::string& how : {"--store '" + uri + "'", std::string()}) {
    SCOPED_TRACE(how.empty() ? "KELVOR_STORE" : "--store");
    const std::string env = how.empty() ? "KELVOR_STORE='" + uri + "'" : "";
    std::string err;
    EXPECT_EQ(RunBinary(dir.path(), env, how + " /N TEST", err), 1);
    EXPECT_EQ(
        err.rfind("kelvor: cannot reach the database server " + socketDir + ":5999/contest: ", 0),
        0u)
        << err;
    EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
  // The option wins over the environment.
  std::string err;
  EXPECT_EQ(RunBinary(dir.path(), "KELVOR_STORE='host=/nonexistent'", "--store '" + uri + "'", err),
            1);
  EXPECT_NE(err.find(socketDir), std::string::npos) << err;
  EXPECT_EQ(RunBinary(dir.path(), "", "--store", err), 2);
  EXPECT_EQ(err, "kelvor: --store needs a value\n");
}

}  // namespace
}  // namespace kelvor::test
