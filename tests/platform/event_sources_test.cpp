// Outside sources: news on a descriptor or posted, routines run only from
// Dispatch, and a source with news left out of the waits until then.
#include "base/platform/event_sources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace kelvor {
namespace {

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fd), 0); }
  ~Pipe() {
    close(fd[0]);
    close(fd[1]);
  }
  void Send(const std::string& s) { EXPECT_EQ(write(fd[1], s.data(), s.size()), ssize_t(s.size())); }
  std::string Take() {
    char buf[64];
    ssize_t n = read(fd[0], buf, sizeof buf);
    return n > 0 ? std::string(buf, size_t(n)) : "";
  }
  int fd[2];
};

TEST(EventSources, RoutinesRunFromDispatchOnlyWhenTheirSourceHasNews) {
  EventSources events;
  Pipe radio;
  std::string heard;
  int posted = 0;
  events.Add(radio.fd[0], [&] { heard += radio.Take(); });
  int sim = events.Add(-1, [&] { ++posted; });

  EXPECT_EQ(events.Dispatch(), 0);
  radio.Send("144.200");
  EXPECT_EQ(heard, "");  // nothing runs by itself
  EXPECT_EQ(events.Dispatch(), 1);
  EXPECT_EQ(heard, "144.200");
  EXPECT_EQ(events.Dispatch(), 0);  // read: no news left

  events.Post(sim);
  events.Post(sim);  // twice before a dispatch is one piece of news
  radio.Send("50.125");
  EXPECT_EQ(events.Dispatch(), 2);
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(heard, "144.20050.125");
}

TEST(EventSources, ASourceWithNewsIsLeftOutOfTheWaitsUntilDispatched) {
  EventSources events;
  Pipe a, b;
  events.Add(a.fd[0], [&] { a.Take(); });
  events.Add(b.fd[0], [&] { b.Take(); });
  a.Send("x");

  std::vector<pollfd> fds = {{-1, 0, 0}};  // the keyboard's own come first
  events.AppendPollFds(fds);
  ASSERT_EQ(fds.size(), 3u);
  ASSERT_EQ(poll(fds.data(), fds.size(), 0), 1);
  events.Noticed(fds, 1);
  EXPECT_TRUE(events.HasNews());

  // The next wait watches only b, so a waiting keyboard does not spin on a.
  fds.resize(1);
  events.AppendPollFds(fds);
  ASSERT_EQ(fds.size(), 2u);
  EXPECT_EQ(fds[1].fd, b.fd[0]);

  EXPECT_EQ(events.Dispatch(), 1);
  EXPECT_FALSE(events.HasNews());
  fds.resize(1);
  events.AppendPollFds(fds);
  EXPECT_EQ(fds.size(), 3u);
}

TEST(EventSources, ARoutineMayRemoveItsOwnSourceOrAnother) {
  EventSources events;
  Pipe a;
  int runsA = 0, runsB = 0;
  int idB = 0;
  int idA = 0;
  idA = events.Add(a.fd[0], [&] {
    ++runsA;
    events.Remove(idA);  // a hung-up descriptor leaves
    events.Remove(idB);
  });
  idB = events.Add(-1, [&] { ++runsB; });
  a.Send("x");
  events.Post(idB);
  EXPECT_EQ(events.Dispatch(), 1);
  EXPECT_EQ(runsA, 1);
  EXPECT_EQ(runsB, 0);
  EXPECT_EQ(events.Dispatch(), 0);
}

TEST(EventSources, ADescriptorClosedUnderItsSourceIsNewsNotASpin) {
  EventSources events;
  int fd[2];
  ASSERT_EQ(pipe(fd), 0);
  close(fd[1]);
  int runs = 0, id = 0;
  id = events.Add(fd[0], [&] {
    ++runs;
    events.Remove(id);
  });
  close(fd[0]);  // closed while still a source

  std::vector<pollfd> fds;
  events.AppendPollFds(fds);
  ASSERT_EQ(fds.size(), 1u);
  ASSERT_EQ(poll(fds.data(), fds.size(), 0), 1);
  events.Noticed(fds, 0);
  EXPECT_TRUE(events.HasNews());
  fds.clear();
  events.AppendPollFds(fds);
  EXPECT_TRUE(fds.empty());  // the next wait sleeps
  EXPECT_EQ(events.Dispatch(), 1);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace kelvor
