// Another PC on a contest kept on the server, logging through the
// program's own LogEntry; and waiting for the news it sends.
#pragma once
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/log_entry.h"
#include "app/logging_script.h"
#include "app/startup.h"
#include "base/storage/contest_server.h"
#include "contest/core/contest_files.h"
#include "support/station_program.h"

namespace kelvor::test {

// Another PC on the same contest, logging through the program's own
// LogEntry.
class OtherWorkstation {
 public:
  OtherWorkstation(const std::string& uri, const std::string& stationGrid) {
    h_.options.store = ConnectTo(uri);
    p_ = OpenStation(h_.sim.devices(), h_.options, stationGrid);
  }
  EntryOutcome Log(char band, const std::string& call, const std::string& grid) {
    return LogEntry(*p_,
                    MakeQso(GetText(p_->config.stationGrid), band, grid, call, 33570, 1405, 4, "NC"));
  }
  Program& program() { return *p_; }
  // Enter for the next message, once `check` has looked at it.
  void Answer(std::function<void(const TextScreen&)> check) {
    h_.Then([this, check] { check(p_->screen.cells); });
    h_.Enter();
  }

 private:
  Harness h_;
  std::unique_ptr<Program> p_;
};

// Waits (in real time) until the station's connection has news, and then
// until no more arrives for a moment: one contact is several writes, each
// with its own news.
inline bool NewsArrives(Harness& h) {
  pollfd p{h.program->files.records.Server()->NewsDescriptor(), POLLIN, 0};
  if (p.fd < 0 || poll(&p, 1, 60000) != 1) return false;  // however loaded the machine
  int before = -1, now = 0, still = 0;
  for (int i = 0; i < 100 && still < 3; ++i) {
    usleep(30 * 1000);
    if (ioctl(p.fd, FIONREAD, &now) != 0) return false;
    still = now == before ? still + 1 : 0;
    before = now;
  }
  return true;
}

// Waits (in real time) until the connection made again in the background
// is ready; false when none is being made.
inline bool ServerBack(Program& p) {
  pollfd news{p.files.records.Server()->NewsDescriptor(), POLLIN, 0};
  return news.fd >= 0 && poll(&news, 1, 30000) == 1;
}

// Nothing waits for the server any more, or the connection that sends it
// is ready: where the server was there all along, the connection may have
// been made again and taken over before the test looks.
inline bool SentOrServerBack(Program& p) { return p.logbook.waiting.empty() || ServerBack(p); }

}  // namespace kelvor::test
