#include "support/hamlib_daemon.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/run_command.h"

namespace kelvor::test {

namespace {
sockaddr_in Local(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

bool Connects(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in a = Local(port);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}
}  // namespace

bool HaveHamlibTools() {
  return std::system("command -v rigctld rotctld rigctl rotctl >/dev/null 2>&1") == 0;
}

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Local(0);
  socklen_t len = sizeof a;
  int port = -1;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0) close(fd);
  return port;
}

HamlibDaemon::HamlibDaemon(const std::string& program, int port) : program_(program), port_(port) {
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that died
    const std::string p = std::to_string(port);
    execlp(program.c_str(), program.c_str(), "-m", "1", "-T", "127.0.0.1", "-t", p.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
}

HamlibDaemon::~HamlibDaemon() { Kill(); }

bool HamlibDaemon::Ready() {
  for (int i = 0; i < 100; ++i) {
    if (Connects(port_)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void HamlibDaemon::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string HamlibTool(const std::string& tool, int port, const std::vector<std::string>& args) {
  std::string command = tool + " -m 2 -r 127.0.0.1:" + std::to_string(port);
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>/dev/null";
  std::string out;
  return RunCommand(command, out) == 0 ? out : std::string();
}

}  // namespace kelvor::test
