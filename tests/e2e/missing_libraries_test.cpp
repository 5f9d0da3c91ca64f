// hamlib and libpq are loaded only for the options that need them. Here
// neither can be: the loader's search path finds an empty file under each
// name first. The program still starts and logs on local files; an option
// that needs one of them says which library and why, and nothing starts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/harness.h"
#include "support/run_command.h"
#include "support/tmux_pane.h"

namespace kelvor {
namespace {

using test::TmuxPane;

// A directory whose libhamlib.so.4 and libpq.so.5 cannot be loaded.
std::string UnloadableLibraries(const test::TempDir& dir) {
  const std::filesystem::path libs = dir.path() / "libs";
  std::filesystem::create_directory(libs);
  for (const char* name : {"libhamlib.so.4", "libpq.so.5"}) std::ofstream(libs / name).flush();
  return libs.string();
}

TEST(MissingLibraries, TheProgramStartsAndLogsOnLocalFiles) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  const std::string libs = UnloadableLibraries(dir);
  TmuxPane pane(dir.path(), "export LD_LIBRARY_PATH='" + libs + "'; unset KELVOR_STORE",
                "--keyer none");
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.SetUpContest()) << pane.Screen();
  pane.Keys("B Enter Enter K1ABC Enter FN31 Enter");
  ASSERT_TRUE(pane.WaitForRow(25, "Log contact")) << pane.Screen();
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitForRow(22, "FN31 needs:")) << pane.Screen();
  EXPECT_EQ(test::ReadFile(dir.path() / "TEST.DT5").substr(0, 28), "FN20 NC B 4 FN31 K1ABC      ");
}

// What cannot be loaded: the library as the line names it, and its file.
struct Library {
  const char* what;
  const char* file;
};
const Library kHamlib{"hamlib (Debian package libhamlib4)", "libhamlib.so.4"};
const Library kLibpq{"libpq (Debian package libpq5)", "libpq.so.5"};

struct NeedCase {
  const char* env;   // the environment besides the search path
  const char* args;  // after the program's name, in the contest's directory
  const char* option;
  Library needs;
};

TEST(MissingLibraries, AnOptionThatNeedsOneSaysWhichAndStopsThere) {
  test::TempDir dir;
  const std::string libs = UnloadableLibraries(dir);
  const NeedCase cases[] = {
      {"", "--rig 1", "--rig", kHamlib},
      {"", "--rotator rotctld:127.0.0.1:1", "--rotator", kHamlib},
      {"", "--store postgresql://kelvor@127.0.0.1:1/contests", "--store", kLibpq},
      {"KELVOR_STORE=host=127.0.0.1", "", "KELVOR_STORE", kLibpq},
      {"", "--export adif TEST --store host=127.0.0.1", "--store", kLibpq},
      {"", "--store host=127.0.0.1 --import TEST", "--store", kLibpq},
  };
  for (const NeedCase& c : cases) {
    const std::string expected = std::string("kelvor: ") + c.option + ": " + c.needs.what +
                                 " cannot be loaded: " + libs + "/" + c.needs.file;
    std::string out;
    // Standard error alone; no terminal: the line comes before the program
    // would look for one.
    const int status =
        test::RunCommand("cd '" + dir.path().string() + "' && env -u KELVOR_STORE " +
                             "LD_LIBRARY_PATH='" + libs + "' TERM=xterm " + c.env +
                             " '" KELVOR_BINARY "' " + c.args + " </dev/null 2>&1 >/dev/null",
                         out);
    EXPECT_EQ(status, 1) << c.args;
    EXPECT_EQ(out.rfind(expected, 0), 0u) << c.env << c.args << ": " << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
  }
}

}  // namespace
}  // namespace kelvor
