// News from outside the program while the operator types: another
// workstation's contact, the radio, a digital-mode program. Each source is
// a descriptor that becomes readable and a routine that takes the news.
//
// The keyboard's Wait sleeps in one poll() on the terminal and every armed
// source, and wakes when a source has news. The routines run only from
// Dispatch, which the fields that take idle work call, so news never lands
// in the middle of a question or a window; a source with news is left out
// of the waits until it is dispatched, so waiting elsewhere never spins.
#pragma once
#include <poll.h>

#include <functional>
#include <vector>

namespace kelvor {

class EventSources {
 public:
  using Handler = std::function<void()>;

  // Adds a source; returns its id. fd stays the caller's; -1 for a source
  // that only Post reports. The routine reads what arrived: it runs again
  // while fd stays readable, so a source whose descriptor hangs up removes
  // itself.
  int Add(int fd, Handler onNews);
  void Remove(int id);

  // Reports news of a source from the program's own thread (the
  // simulation). A device thread writes to its source's descriptor instead
  // (an eventfd or a pipe): nothing here is shared between threads.
  void Post(int id);

  // Runs the routine of every source with news now; never blocks. Returns
  // how many ran.
  int Dispatch();

  // For the waiting keyboard: appends the armed sources' descriptors, then
  // takes poll()'s answer for them (fds[from..] as appended).
  void AppendPollFds(std::vector<pollfd>& fds) const;
  void Noticed(const std::vector<pollfd>& fds, size_t from);
  bool HasNews() const;

 private:
  struct Source {
    int id;
    int fd;
    Handler onNews;
    bool news = false;
  };
  std::vector<Source> sources_;
  int nextId_ = 1;
};

}  // namespace kelvor
