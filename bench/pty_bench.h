// What the benchmarks of the built program on a pseudo-terminal share:
// the clock, percentiles, a scratch directory, the program brought to its
// logging screen, and the keystroke echo measured in the call field.
#pragma once
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/pty_program.h"

namespace kelvor::bench {

inline double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

// A fresh directory for the contest's files, removed at the end.
struct ScratchDir {
  ScratchDir() {
    std::string name = (std::filesystem::temp_directory_path() / "kelvor-bench-XXXXXX").string();
    if (mkdtemp(name.data())) path = name;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// The built program with `args`, on a terminal of this benchmark's, taken
// through the setup to the logging screen (contest TEST, grid FN20); in a
// copy of the contest's files in `contest` when one is given.
struct LoggingProgram {
  explicit LoggingProgram(const std::string& args, const std::filesystem::path& contest = {}) {
    if (!contest.empty())
      std::filesystem::copy(contest, dir.path, std::filesystem::copy_options::recursive);
    const std::string where = dir.path.string();
    program = std::make_unique<test::PtyProgram>(
        [where, args] {
          if (chdir(where.c_str()) != 0) return 126;
          const std::string command = std::string("exec '") + KELVOR_BINARY + "' " + args;
          execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
          return 127;
        },
        "xterm-256color", test::PtyProgram::Answer::kLegacy);
    ready = program->WaitForText(17, "Press any key to begin.");
    program->Type("x");
    for (const char* answer : {"TEST", "0", "FN20", "NC", "W4ABC"}) {
      ready = ready && program->WaitForText(25, "Enter ");
      program->Type(std::string(answer) + "\r");
    }
    ready = ready && program->WaitForText(24, "4Find");
  }

  ScratchDir dir;
  std::unique_ptr<test::PtyProgram> program;
  bool ready = true;
};

// Keystroke echo in the call field: `keys` keys (a letter, then Backspace,
// and so on) 50 ms apart as a fast typist's, each timed from the write of
// its byte to the moment the character (or the field's "_" after
// Backspace) is on the terminal. Empty when a key was not echoed.
inline std::vector<double> EchoTimes(test::PtyProgram& p, int keys) {
  p.Type("B\r\r");  // to the call field
  if (!p.WaitFor([](const test::VirtualTerminal& t) { return t.At(20, 8).ch == U'_'; })) return {};
  std::vector<double> times;
  for (int i = 0; i < keys; ++i) {
    const bool letter = i % 2 == 0;
    const char32_t shown = letter ? U'K' : U'_';
    const double t0 = Now();
    p.Type(letter ? "K" : "\x7f");
    if (!p.WaitFor([&](const test::VirtualTerminal& t) { return t.At(20, 8).ch == shown; }, 5))
      return {};
    times.push_back(Now() - t0);
    // The gap to the next key; the output keeps being read.
    p.WaitFor([&](const test::VirtualTerminal&) { return Now() - t0 >= 0.05; }, 1);
  }
  return times;
}

}  // namespace kelvor::bench
