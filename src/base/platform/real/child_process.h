// Starting a child program without a shell command built by this program:
// the argument vector goes to the program as it is, with the signal
// dispositions and mask a freshly started program expects.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace kelvor {

struct ChildIo {
  int stdinFd = -1;   // -1: inherit
  bool quiet = false;  // standard output and error to /dev/null
  bool ownGroup = false;  // a process group of its own (no terminal signals)
};

// The child's process id, or -1 (errno set) when it could not be started.
pid_t StartChild(const std::vector<std::string>& argv, const ChildIo& io);

}  // namespace kelvor
