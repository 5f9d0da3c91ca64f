/*
 * Describes the child's descriptors, signals and process group to posix_spawnp, and reports
 * failure through errno.
 */
#include "base/platform/real/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include <cerrno>

extern char** environ;

namespace kelvor {

pid_t StartChild(const std::vector<std::string>& argv, const ChildIo& io) {
  if (argv.empty()) {
    errno = EINVAL;
    return -1;
  }
  std::vector<char*> args;
  // The pointers borrow argv's strings, which stay alive until the spawn call returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  if (io.stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, io.stdinFd, 0);
  if (io.quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Actions run in the order added, so standard error copies a descriptor 1 that already leads
    // to /dev/null.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  sigset_t defaults, none;
  sigemptyset(&defaults);
  // A signal ignored here would stay ignored in the child across exec.
  for (int s : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGCHLD, SIGWINCH})
    sigaddset(&defaults, s);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (io.ownGroup) {
    flags |= POSIX_SPAWN_SETPGROUP;
    // Group 0 makes the child's own process id its group id.
    posix_spawnattr_setpgroup(&attr, 0);
  }
  posix_spawnattr_setflags(&attr, flags);

  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    // posix_spawnp returns its error code; errno is set after the destroy calls so they cannot
    // overwrite it.
    errno = rc;
    return -1;
  }
  return pid;
}

}  // namespace kelvor
