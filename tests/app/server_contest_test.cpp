// A contest kept on the database server: the whole program on it, and the
// start-up refusing a server it cannot reach.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "app/logging_script.h"
#include "platform/pty_program.h"
#include "support/pg_server.h"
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

  const std::string text = h.ContactLines();
  EXPECT_EQ(text,
            "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n"
            "FM05 NC B 4 FN42 W1AW       12/01/91 14:05 ADD\r\n"
            "FM05 NC C 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n");
  EXPECT_EQ(WithoutDetails(ReadFile(h.options.backupDir / "TEST.DT6")), text);
  // Nothing but the backup directory and the copy to start from while the
  // server is away in the directory the program ran in.
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(h.dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"TEST.AWAY", "backup"}));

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
  EXPECT_EQ(h.ContactLines(), text);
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
  // A directory with a copy of a contest to start from goes on to the
  // terminal instead (which a run without one refuses).
  {
    std::ofstream copy(dir / "TEST.AWAY");
  }
  EXPECT_EQ(RunBinary(dir.path(), "", "--store '" + uri + "' /N TEST", err), 1);
  EXPECT_EQ(err.find("cannot reach"), std::string::npos) << err;
  EXPECT_NE(err.find("terminal"), std::string::npos) << err;
}

// A password given in --store is not in the program's arguments as ps and
// /proc show them, whichever way the option is written.
TEST(ServerContest, APasswordInTheStoreOptionIsBlankedInTheArguments) {
  if (!PtyAvailable()) GTEST_SKIP() << "no pseudo-terminals";
  const std::string uri = PgServer::Get().NewDatabase() + "&password=Sesame42";
  for (const bool joined : {false, true}) {
    SCOPED_TRACE(joined ? "--store=URI" : "--store URI");
    TempDir dir;
    const std::string joinedArg = "--store=" + uri;
    PtyProgram program(
        [&] {
          if (chdir(dir.path().c_str()) != 0) return 126;
          if (joined)
            execl(KELVOR_BINARY, "kelvor", joinedArg.c_str(), static_cast<char*>(nullptr));
          else
            execl(KELVOR_BINARY, "kelvor", "--store", uri.c_str(), static_cast<char*>(nullptr));
          return 127;
        },
        "xterm", PtyProgram::Answer::kLegacy);
    ASSERT_TRUE(program.WaitForText(17, "Press any key")) << program.vt.RowText(17);
    std::string arguments = ReadFile("/proc/" + std::to_string(program.pid) + "/cmdline");
    std::replace(arguments.begin(), arguments.end(), '\0', ' ');
    EXPECT_EQ(arguments.find("Sesame42"), std::string::npos) << arguments;
    EXPECT_NE(arguments.find("password=********"), std::string::npos) << arguments;
  }
}

// A --store value that is no connection string is refused as such, and a
// server that asks for a password nobody gave says where it goes.
TEST(ServerContest, WhatTheStoreValueIsNotAndWhereThePasswordGoes) {
  TempDir dir;
  std::string err;
  EXPECT_EQ(RunBinary(dir.path(), "", "--store contests /N TEST", err), 2);
  EXPECT_EQ(err.rfind("kelvor: --store is neither a postgresql:// URI nor key=value pairs (", 0),
            0u)
      << err;
  EXPECT_EQ(RunBinary(dir.path(), "KELVOR_STORE=shack/contests", "/N TEST", err), 2);
  EXPECT_EQ(err.rfind("kelvor: KELVOR_STORE is neither", 0), 0u) << err;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  // A role the server admits only with its password.
  PgServer& server = PgServer::Get();
  const std::string uri = server.NewDatabase();
  PGconn* admin = PQconnectdb(uri.c_str());
  PQclear(PQexec(admin, "CREATE ROLE kelvor_pw LOGIN PASSWORD 'Sesame42'"));
  {
    const std::string hba = server.SocketDir() + "/data/pg_hba.conf";
    const std::string rest = ReadFile(hba);
    std::FILE* f = std::fopen(hba.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(("local all kelvor_pw scram-sha-256\n" + rest).c_str(), f);
    std::fclose(f);
  }
  PQclear(PQexec(admin, "SELECT pg_reload_conf()"));
  PQfinish(admin);
  const std::string asRole = uri.substr(0, uri.find("&user=")) + "&user=kelvor_pw";
  for (int tries = 0; tries < 50; ++tries) {  // until the server has read its new rules
    EXPECT_EQ(RunBinary(dir.path(), "env -u PGPASSWORD PGPASSFILE=/nonexistent",
                        "--store '" + asRole + "'", err),
              1);
    if (err.find("no password supplied") != std::string::npos) break;
    usleep(100 * 1000);
  }
  EXPECT_NE(err.find("fe_sendauth: no password supplied (the server asks for a password: put it "
                     "in ~/.pgpass, mode 0600"),
            std::string::npos)
      << err;
}

}  // namespace
}  // namespace kelvor::test
