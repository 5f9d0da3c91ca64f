// The built program in a real terminal: an 80 x 25 tmux pane, keys sent
// with send-keys, the screen read back with capture-pane.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/run_command.h"

namespace kelvor::test {

inline bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

class TmuxPane {
 public:
  // `before` runs in the pane's shell ahead of the program, which gets
  // `args` (already quoted for the shell).
  explicit TmuxPane(const std::filesystem::path& dir, const std::string& before = "",
                    const std::string& args = "")
      // The server's socket in the test's own directory: a named socket
      // would stay behind in the shared tmux directory after kill-server.
      : tmux_("env -u TMUX tmux -S '" + (dir / "tmux.sock").string() + "' -f /dev/null ") {
    std::ofstream script(dir / "run.sh");
    script << before << "\n"
           << "\"" << KELVOR_BINARY << "\" " << args << "\n"
           << "echo \"EXIT=$?\"\n"
           << "echo \"STTY=$(stty -a | grep -o -- '-\\?icanon')\"\n"
           << "exec sleep 600\n";
    script.close();
    started_ = std::system((tmux_ + "new-session -d -s e2e -x 80 -y 25 -c '" + dir.string() +
                            "' 'sh ./run.sh'")
                               .c_str()) == 0;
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
  bool WaitForRow(int r, const std::string& text, double seconds = 10) {
    return WaitFor([&](TmuxPane& p) { return p.Row(r).find(text) != std::string::npos; }, seconds);
  }
  // Each answer typed with Enter, then its next prompt waited for on row
  // 25; false at the first that does not come.
  bool AnswerPrompts(const std::vector<std::pair<std::string, std::string>>& steps) {
    for (const auto& [answer, next] : steps) {
      Keys(answer + " Enter");
      if (!WaitForRow(25, next)) return false;
    }
    return true;
  }
  // Any key for the credits box and the five setup answers (contest TEST,
  // UTC offset 0, FN20, NC, W4ABC); true once the logging screen is up.
  bool SetUpContest() {
    if (!WaitForRow(17, "Press any key to begin.")) return false;
    Keys("x");
    for (const char* answer : {"TEST", "0", "FN20", "NC", "W4ABC"}) {
      if (!WaitForRow(25, "Enter ")) return false;
      Keys(std::string(answer) + " Enter");
    }
    return WaitForRow(24, "4Find");
  }
  // The program's process id (the child of the pane's shell); 0 when it
  // has ended.
  int ProgramPid() {
    const std::string shell = Capture(tmux_ + "display -p -t e2e '#{pane_pid}'");
    return std::atoi(Capture("pgrep -P " + std::to_string(std::atoi(shell.c_str()))).c_str());
  }
  void Keys(const std::string& keys) { std::system((tmux_ + "send-keys -t e2e " + keys).c_str()); }

 private:
  std::string tmux_;
  bool started_ = false;
};

}  // namespace kelvor::test
