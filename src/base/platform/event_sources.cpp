#include "base/platform/event_sources.h"

#include <algorithm>

namespace kelvor {

int EventSources::Add(int fd, Handler onNews) {
  sources_.push_back({nextId_, fd, std::move(onNews)});
  return nextId_++;
}

void EventSources::Remove(int id) {
  std::erase_if(sources_, [id](const Source& s) { return s.id == id; });
}

void EventSources::Post(int id) {
  for (Source& s : sources_)
    if (s.id == id) s.news = true;
}

void EventSources::AppendPollFds(std::vector<pollfd>& fds) const {
  for (const Source& s : sources_)
    if (s.fd >= 0 && !s.news) fds.push_back({s.fd, POLLIN, 0});
}

void EventSources::Noticed(const std::vector<pollfd>& fds, size_t from) {
  size_t i = from;
  for (Source& s : sources_) {
    if (s.fd < 0 || s.news) continue;
    if (i >= fds.size()) break;
    // A descriptor closed under its source (POLLNVAL) is news too: its
    // routine finds it so, and the waits leave it out until then.
    if (fds[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) s.news = true;
    ++i;
  }
}

bool EventSources::HasNews() const {
  return std::any_of(sources_.begin(), sources_.end(), [](const Source& s) { return s.news; });
}

int EventSources::Dispatch() {
  if (sources_.empty()) return 0;
  // News that came while nobody waited (keys kept the program busy, or the
  // platform's keyboard does not poll) is looked for here, without waiting.
  std::vector<pollfd> fds;
  AppendPollFds(fds);
  if (!fds.empty() && poll(fds.data(), fds.size(), 0) > 0) Noticed(fds, 0);

  // A routine may add or remove sources: run by id, from a copy of the list.
  std::vector<int> ready;
  for (Source& s : sources_)
    if (s.news) {
      s.news = false;
      ready.push_back(s.id);
    }
  int ran = 0;
  for (int id : ready) {
    auto it = std::find_if(sources_.begin(), sources_.end(),
                           [id](const Source& s) { return s.id == id; });
    if (it == sources_.end()) continue;
    Handler h = it->onNews;  // the source may be removed by its own routine
    h();
    ++ran;
  }
  return ran;
}

}  // namespace kelvor
