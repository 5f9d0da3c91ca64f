// Runs the whole program on the simulated platform in a fresh directory:
// script keys, run, then look at screen rows, files and recordings.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/platform/sim/sim_platform.h"
#include "contest/core/program.h"

namespace kelvor::test {

// A fresh directory, removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);

class Harness {
 public:
  explicit Harness(std::string commandLine = "",
                   LocalTime start = {1991, 12, 1, 14, 5, 0});
  ~Harness();

  sim::SimPlatform sim;
  TempDir dir;
  ProgramOptions options;
  std::unique_ptr<Program> program;  // made by Run (or Make)

  // Script helpers.
  void Type(const std::string& text) { sim.keyboard.Type(text); }
  void Key(kelvor::Key k) { sim.keyboard.Type(k); }
  void Enter() { sim.keyboard.Type(Key::Char(13)); }
  void Esc() { sim.keyboard.Type(Key::Char(27)); }
  // A checkpoint the program never reaches (the script ended first) fails
  // the test in Run, so a check cannot pass by not running.
  void Then(std::function<void()> check) {
    ++pendingChecks_;
    sim.keyboard.Then([this, check = std::move(check)] {
      --pendingChecks_;
      check();
    });
  }
  // Lets virtual time pass while the program waits (the clock ticks).
  void Pause(double seconds) { sim.keyboard.Pause(seconds); }
  // Any key for the credits box, then the five setup prompts, each value
  // followed by Enter (values replace what is offered).
  void Setup(const std::string& name = "TEST", const std::string& offset = "0",
             const std::string& grid = "FM05", const std::string& state = "NC",
             const std::string& call = "W4ABC");
  // F10 and y: the orderly end.
  void Exit();

  // Builds the program without running it (for tests of single routines).
  Program& Make();
  // Runs the program until it ends. A script that runs out while the program
  // waits fails the test. Returns the exit code.
  int Run();

  // Screen read-back.
  std::string Row(int row) const;                      // 80 characters
  std::string Text(int row, int col, int width) const;  // part of a row
  uint8_t Attr(int row, int col) const;
  std::string Snapshot() const;  // all 25 rows with attributes, for equality
  std::string ScreenText() const;  // all 25 rows as text, for messages

  std::filesystem::path File(const std::string& name) const { return dir / name; }

  // Puts the contest on a fresh database of the test run's PostgreSQL
  // server instead of files in dir.
  void OnServer();
  std::string storeUri;  // that database; empty for local files
  // The contest's log text: the file, or the server's lines, each with
  // CR LF as the file has them.
  std::string LogText(const std::string& contest = "TEST") const;
  // The same without the details after each contact (what a test of
  // something else compares).
  std::string ContactLines(const std::string& contest = "TEST") const;
  // Error beeps sounded so far (1000 Hz tones of 5 ticks).
  int Beeps() const;

 private:
  int pendingChecks_ = 0;
};

// Log text with each line's details (from " | " on) left out.
std::string WithoutDetails(const std::string& text);

}  // namespace kelvor::test
