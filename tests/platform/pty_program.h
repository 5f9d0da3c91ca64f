// Runs the built program on a pseudo-terminal with the test as the
// terminal: what the program writes goes through a VirtualTerminal, the
// test types bytes and answers the terminal queries like a real one.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/virtual_terminal.h"

namespace kelvor::test {

// False where the system gives out no pseudo-terminals.
bool PtyAvailable();

class PtyProgram {
 public:
  enum class Answer { kKitty, kLegacy };  // how the terminal answers

  // Starts `binary` in `dir` with TERM=term on an 80 x 25 terminal.
  PtyProgram(const std::string& binary, const std::string& dir, const std::string& term,
             Answer answer);
  // Runs body in a child process on the terminal instead of a program.
  PtyProgram(const std::function<int()>& body, const std::string& term, Answer answer);
  ~PtyProgram();

  // Reads the program's output until check() holds or `seconds` pass.
  bool WaitFor(const std::function<bool(const VirtualTerminal&)>& check, double seconds = 10);
  bool WaitForText(int row, const std::string& text, double seconds = 10);
  void Type(const std::string& bytes);
  void Resize(int rows, int cols);
  void Signal(int sig);
  // Waits for the program to end; its wait status, or -1 after `seconds`.
  int WaitExit(double seconds = 10);
  // Waits until the program is stopped by a signal.
  bool WaitStopped(double seconds = 10);

  // The terminal's line modes as the program left them.
  bool Cooked() const;

  VirtualTerminal vt;
  std::string output;  // everything the program wrote
  pid_t pid = -1;  // the program

 private:
  void Start(const std::function<int()>& run);
  void Pump(double seconds);

  int master_ = -1, slave_ = -1;
  pid_t leader_ = -1;  // the job controller, parent of the program
  Answer answer_;
  size_t answered_ = 0;
  bool exited_ = false;
};

}  // namespace kelvor::test
