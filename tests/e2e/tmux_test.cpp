// The built program end to end in a real terminal: an 80 x 25 tmux pane,
// keys sent with send-keys, the screen read back with capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/harness.h"

namespace kelvor {
namespace {

std::string Capture(const std::string& command) {
  std::string out;
  FILE* f = popen(command.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  pclose(f);
  return out;
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

class TmuxPane {
 public:
  // `before` runs in the pane's shell ahead of the program.
  explicit TmuxPane(const std::filesystem::path& dir, const std::string& before = "")
      // The server's socket in the test's own directory: a named socket
      // would stay behind in the shared tmux directory after kill-server.
      : tmux_("env -u TMUX tmux -S '" + (dir / "tmux.sock").string() + "' -f /dev/null ") {
    std::ofstream script(dir / "run.sh");
    script << before << "\n"
           << "\"" << KELVOR_BINARY << "\"\n"
           << "echo \"EXIT=$?\"\n"
           << "echo \"STTY=$(stty -a | grep -o -- '-\\?icanon')\"\n"
           << "exec sleep 600\n";
    script.close();
    started_ = std::system((tmux_ + "new-session -d -s e2e -x 80 -y 25 -c '" + dir.string() +
                            "' 'sh ./run.sh'").c_str()) == 0;
  }
  ~TmuxPane() { std::system((tmux_ + "kill-server 2>/dev/null").c_str()); }
  bool started() const { return started_; }

  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    std::stringstream ss(Capture(tmux_ + "capture-pane -p -t e2e"));
    for (std::string line; std::getline(ss, line);) rows.push_back(line);
    rows.resize(25);
    return rows;
  }
  std::string Row(int r) { return Rows()[size_t(r - 1)]; }
  std::string Screen() {
    std::string s;
    for (const auto& r : Rows()) s += r + "\n";
    return s;
  }
  // Polls the pane until check holds (the program answers in its own time).
  bool WaitFor(const std::function<bool(TmuxPane&)>& check, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!check(*this)) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  bool WaitForRow(int r, const std::string& text) {
    return WaitFor([&](TmuxPane& p) { return p.Row(r).find(text) != std::string::npos; });
  }
  void Keys(const std::string& keys) { std::system((tmux_ + "send-keys -t e2e " + keys).c_str()); }

 private:
  std::string tmux_;
  bool started_ = false;
};

TEST(EndToEnd, SetupAndExitInTmux) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  TmuxPane pane(dir.path());
  ASSERT_TRUE(pane.started());

  ASSERT_TRUE(pane.WaitForRow(17, "Press any key to begin.")) << pane.Screen();
  pane.Keys("x");
  ASSERT_TRUE(pane.WaitForRow(25, "Enter contest name: ")) << pane.Screen();
  EXPECT_EQ(pane.Row(1).rfind("Date:", 0), 0u) << pane.Row(1);
  EXPECT_EQ(pane.Row(2).rfind("╔═══", 0), 0u) << pane.Row(2);
  EXPECT_NE(pane.Row(2).find("╦"), std::string::npos);
  EXPECT_EQ(pane.Row(23).rfind("╚═══", 0), 0u) << pane.Row(23);
  EXPECT_NE(pane.Row(24).find("0Exit"), std::string::npos) << pane.Row(24);

  const std::pair<const char*, const char*> steps[] = {
      {"TEST", "Enter hours from UTC: "},
      {"0", "Enter station grid: "},
      {"FN20", "Enter station state: "},
      {"NC", "Enter station call: "},
  };
  for (const auto& [answer, next] : steps) {
    pane.Keys(std::string(answer) + " Enter");
    ASSERT_TRUE(pane.WaitForRow(25, next)) << pane.Screen();
  }
  pane.Keys("W4ABC Enter");
  ASSERT_TRUE(pane.WaitForRow(24, "4Find")) << pane.Screen();
  EXPECT_NE(pane.Row(1).find("Call: W4ABC"), std::string::npos) << pane.Row(1);
  EXPECT_TRUE(std::filesystem::exists(dir / "TEST.DT0"));

  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitForRow(25, "Exit to DOS (Y or N)? ")) << pane.Screen();
  pane.Keys("y");
  ASSERT_TRUE(pane.WaitFor([](TmuxPane& p) { return p.Screen().find("STTY=") != std::string::npos; }))
      << pane.Screen();
  std::string screen = pane.Screen();
  EXPECT_NE(screen.find("EXIT=0"), std::string::npos) << screen;
  EXPECT_NE(screen.find("STTY=icanon"), std::string::npos) << "cooked mode again\n" << screen;
  EXPECT_EQ(screen.find("╔"), std::string::npos) << "the normal screen is back\n" << screen;
}

// Alt-F10: the shell starts on a cleared screen with the way back at the
// top left; after EXIT the logging screen is back.
TEST(EndToEnd, ShellStartsOnAClearedScreenInTmux) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  TmuxPane pane(dir.path(), "export SHELL=/bin/sh PS1='sh$ '; echo EARLIER-OUTPUT");
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.WaitForRow(17, "Press any key to begin.")) << pane.Screen();
  pane.Keys("x");
  for (const char* answer : {"TEST", "0", "FN20", "NC", "W4ABC"}) {
    ASSERT_TRUE(pane.WaitForRow(25, "Enter ")) << pane.Screen();
    pane.Keys(std::string(answer) + " Enter");
  }
  ASSERT_TRUE(pane.WaitForRow(24, "4Find")) << pane.Screen();

  pane.Keys("M-F10");
  ASSERT_TRUE(pane.WaitForRow(2, "sh$")) << pane.Screen();
  EXPECT_EQ(pane.Row(1), "Type EXIT to return to KELVOR.") << pane.Screen();
  EXPECT_EQ(pane.Screen().find("EARLIER-OUTPUT"), std::string::npos) << "cleared\n" << pane.Screen();

  pane.Keys("exit Enter");
  ASSERT_TRUE(pane.WaitForRow(24, "4Find")) << pane.Screen();
  EXPECT_EQ(pane.Row(19).rfind("║Band:", 0), 0u) << pane.Screen();
  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitForRow(25, "Exit to DOS (Y or N)? ")) << pane.Screen();
  pane.Keys("y");
  ASSERT_TRUE(pane.WaitFor([](TmuxPane& p) { return p.Screen().find("EXIT=0") != std::string::npos; }))
      << pane.Screen();
}

}  // namespace
}  // namespace kelvor
