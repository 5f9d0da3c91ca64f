// The README's two first commands, run as a new user runs them: in order,
// in a fresh copy of the tree. The copy holds this tree's README, scripts
// and CI entry, with a project of one program and one test per build in
// place of the sources (and nothing to install), so the scripts' own
// choices are what is tried: the test command runs the tests of both
// builds whatever the first command configured, and fails where a build
// has none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/run_command.h"

namespace kelvor::test {
namespace {

namespace fs = std::filesystem;

// The commands the README opens with: its first lines, indented as code.
std::vector<std::string> CommandsOfTheReadme() {
  std::istringstream readme(ReadFile(fs::path(KELVOR_SOURCE_DIR) / "README.md"));
  std::vector<std::string> commands;
  for (std::string line; std::getline(readme, line) && line.rfind("    ", 0) == 0;)
    commands.push_back(line.substr(4));
  return commands;
}

// One program; its test marks the build it ran in. `testsIn` is the CMake
// condition under which a build has that test.
std::string Project(const std::string& testsIn) {
  return "cmake_minimum_required(VERSION 3.20)\n"
         "project(readme_check CXX)\n"
         "option(KELVOR_TESTS \"\" ON)\n"
         "option(KELVOR_SANITIZE \"\" OFF)\n"
         "set(KELVOR_TEST_ONLY \"\" CACHE STRING \"\")\n"
         "add_executable(kelvor src/main.cpp)\n"
         "if(" +
         testsIn +
         ")\n"
         "  enable_testing()\n"
         "  add_test(NAME ran COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/tests-ran)\n"
         "endif()\n";
}

class ReadmeCommands : public ::testing::Test {
 protected:
  void Clone(const std::string& testsIn) {
    const fs::path source = KELVOR_SOURCE_DIR;
    fs::create_directories(dir / "scripts");
    fs::create_directories(dir / ".ci");
    fs::create_directories(dir / "src");
    for (const char* file : {"README.md", "ARCHITECTURE.md", ".ci/run", "scripts/run.sh",
                             "scripts/test.sh", "scripts/setup.sh", "scripts/check-layers.sh"})
      fs::copy_file(source / file, dir / file);
    std::ofstream(dir / "scripts/debian-packages.txt") << "# nothing to install\n";
    std::ofstream(dir / "src/main.cpp") << "int main() { return 0; }\n";
    std::ofstream(dir / "CMakeLists.txt") << Project(testsIn);
  }
  // The command's exit status in the copy, its output kept for the report.
  int Run(const std::string& command) {
    const std::string line = "cd '" + dir.path().string() + "' && " + command + " </dev/null 2>&1";
    std::string out;
    const int status = RunCommand(line, out);
    log += "$ " + command + "\n" + out;
    return status;
  }
  bool Ran(const std::string& build) { return fs::exists(dir / build / "tests-ran"); }

  TempDir dir;
  std::string log;
};

TEST_F(ReadmeCommands, TheTwoInOrderRunTheTestsOfBothBuilds) {
  const std::vector<std::string> commands = CommandsOfTheReadme();
  ASSERT_EQ(commands.size(), 2u) << "the README opens with its two commands";
  Clone("KELVOR_TESTS");
  ASSERT_EQ(Run(commands[0]), 0) << log;
  ASSERT_EQ(Run(commands[1]), 0) << log;
  EXPECT_TRUE(Ran("build")) << log;
  EXPECT_TRUE(Ran("build-asan")) << log;
}

// A build directory a developer narrowed to a few test files still runs
// every test under the test command.
TEST_F(ReadmeCommands, TheTestCommandUndoesANarrowedBuild) {
  Clone("KELVOR_TESTS AND NOT KELVOR_TEST_ONLY");
  ASSERT_EQ(Run("cmake -S . -B build -G Ninja -DKELVOR_TEST_ONLY=nothing >/dev/null"), 0) << log;
  ASSERT_EQ(Run(CommandsOfTheReadme().at(1)), 0) << log;
  EXPECT_TRUE(Ran("build")) << log;
  EXPECT_TRUE(Ran("build-asan")) << log;
}

// A build that has no test is a failure of the test command, and so of
// the CI, which runs it.
TEST_F(ReadmeCommands, ABuildWithoutTestsFailsTheTestCommandAndTheCi) {
  Clone("KELVOR_TESTS AND NOT KELVOR_SANITIZE");
  EXPECT_NE(Run(CommandsOfTheReadme().at(1)), 0) << log;
  EXPECT_TRUE(Ran("build")) << log;
  fs::remove_all(dir / "build");
  fs::remove_all(dir / "build-asan");
  EXPECT_NE(Run(".ci/run"), 0) << log;
  EXPECT_TRUE(Ran("build")) << log << "the CI ran the test command";
}

}  // namespace
}  // namespace kelvor::test
