// The program's command line: its own switches in every spelling they
// have, everything else refused with one line and status 2 before
// anything starts; the help and the version, which fail where standard
// output does not take them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/startup.h"
#include "contest/core/logging_rules.h"
#include "support/harness.h"
#include "support/run_command.h"

namespace kelvor::test {
namespace {

TEST(CommandLine, TheSwitchesInEverySpellingAreKnown) {
  for (const char* line :
       {"", "/M", "/p", "/2 /3 /4", "/2/4", "/P/M", "/n test", "/N TEST", "/NTEST.X",
        "/N CONTEST1990", "/N", "/M /N", "/N /M", "/ntest/m", "  /M   /N  FD  /4"}) {
    EXPECT_EQ(UnknownArgument(line), "") << "'" << line << "'";
  }
}

TEST(CommandLine, AnyOtherWordIsNamed) {
  struct Case {
    const char* line;
    const char* unknown;
  } cases[] = {
      {"-h", "-h"},         {"-V", "-V"},        {"-zzz", "-zzz"}, {"foo", "foo"},
      {"/X", "/X"},         {"/", "/"},          {"/M -h", "-h"},  {"/Mx /P", "/Mx"},
      {"/N FD foo", "foo"}, {"/2 /x/3", "/x/3"}, {"M", "M"},       {"/N FD /m/q", "/q"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnknownArgument(c.line), c.unknown) << c.line;
}

struct Ran {
  int status;
  std::string out, err;
};

class Binary : public ::testing::Test {
 protected:
  // The built program with these arguments and redirections, in a
  // directory of its own, standard input closed off.
  Ran Run(const std::string& arguments, const std::string& redirections = "") {
    const std::string base = "cd '" + dir.path().string() + "' && env -u KELVOR_STORE '" +
                             KELVOR_BINARY + "' " + arguments + " </dev/null ";
    Ran r;
    r.status = RunCommand(base + "2>err " + (redirections.empty() ? "" : redirections), r.out);
    r.err = ReadFile(dir / "err");
    std::filesystem::remove(dir / "err");
    return r;
  }
  TempDir dir;
};

TEST_F(Binary, AnUnknownArgumentIsOneLineAndStatusTwo) {
  for (const char* argument : {"-h", "-V", "-zzz", "foo", "/X", "--zzz"}) {
    SCOPED_TRACE(argument);
    const Ran r = Run(argument);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("kelvor: unknown ") +
                         (argument[1] == '-' ? "option " : "argument ") + argument +
                         " (try --help)\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nothing was started";
  }
}

TEST_F(Binary, HelpAndVersionIntoAClosedOrFullOutputFail) {
  for (const char* arguments : {"--help", "--version", "--export --help", "--report --help"}) {
    for (const char* redirections : {">&-", ">/dev/full"}) {
      SCOPED_TRACE(std::string(arguments) + " " + redirections);
      const Ran r = Run(arguments, redirections);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "kelvor: cannot write to standard output (closed, or a write failed)\n");
    }
    const Ran r = Run(arguments);
    EXPECT_EQ(r.status, 0) << arguments;
    EXPECT_EQ(r.err, "") << arguments;
    EXPECT_NE(r.out, "") << arguments;
  }
}

TEST_F(Binary, TheHelpNamesTheToolsAndTheirOptions) {
  const std::string help = Run("--help").out;
  for (const char* named : {"kelvor --export --help", "kelvor --report --help", "--rebuild NAME",
                            "--import NAME", "/N NAME"})
    EXPECT_NE(help.find(named), std::string::npos) << named << "\n" << help;
  const std::string exportHelp = Run("--export --help").out;
  for (const char* option :
       {"--output", "--split-grids", "--contest", "--other-band", "--location", "--call",
        "--operators", "--name", "--email", "--power", "--category-operator",
        "--category-transmitter", "--category-station", "--digital-mode"})
    EXPECT_NE(exportHelp.find(option), std::string::npos) << option << "\n" << exportHelp;
  const std::string reportHelp = Run("--report --help").out;
  for (const char* option : {"--output", "--contest", "--other-band"})
    EXPECT_NE(reportHelp.find(option), std::string::npos) << option << "\n" << reportHelp;
  EXPECT_EQ(Run("--version").out, std::string("kelvor ") + KELVOR_VERSION + "\n");
}

// Every row of the table of rules is named by --help and the man page, and
// --rules takes no other name.
TEST_F(Binary, TheRulesAreListedByName) {
  const std::string help = Run("--help").out;
  const std::string man = ReadFile(std::filesystem::path(KELVOR_SOURCE_DIR) / "man/kelvor.1");
  for (const LoggingRules& r : AllRules()) {
    EXPECT_NE(help.find(std::string("  ") + r.name + " "), std::string::npos) << r.name << help;
    std::string escaped;
    for (const char* c = r.name; *c; ++c)
      escaped += *c == '-' ? std::string("\\-") : std::string(1, *c);
    EXPECT_NE(man.find(".B " + escaped + "\n"), std::string::npos) << r.name;
  }
  const Ran unknown = Run("--rules NOSUCH");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "kelvor: --rules NOSUCH: unknown rules (kelvor --help lists them)\n");
}

}  // namespace
}  // namespace kelvor::test
