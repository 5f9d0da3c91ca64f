// hamlib's daemons (rigctld, rotctld) with their dummy devices, started by
// a test on a free local port and stopped at its end; and their command
// tools (rigctl, rotctl) run against them.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace kelvor::test {

bool HaveHamlibTools();

// A local TCP port nothing listens on now.
int FreePort();

class HamlibDaemon {
 public:
  // program: "rigctld" or "rotctld"; serves model 1 (the dummy) on port.
  HamlibDaemon(const std::string& program, int port);
  ~HamlibDaemon();
  HamlibDaemon(const HamlibDaemon&) = delete;
  HamlibDaemon& operator=(const HamlibDaemon&) = delete;

  // True once the daemon takes connections (waits a few seconds at most).
  bool Ready();
  void Kill();
  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  std::string program_;
  int port_;
  pid_t pid_ = -1;
};

// Runs tool ("rigctl", "rotctl") with the network model against port and
// the given commands; returns what it printed (empty on failure).
std::string HamlibTool(const std::string& tool, int port, const std::vector<std::string>& args);

}  // namespace kelvor::test
