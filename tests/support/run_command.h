// A shell command run to its end, its standard output read whole.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kelvor::test {

// Returns the command's exit status, -1 when it could not be started or
// did not exit by itself (a signal).
inline int RunCommand(const std::string& command, std::string& out) {
  out.clear();
  FILE* f = popen(command.c_str(), "r");
  if (!f) return -1;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  const int status = pclose(f);
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Its output alone.
inline std::string Capture(const std::string& command) {
  std::string out;
  RunCommand(command, out);
  return out;
}

}  // namespace kelvor::test
