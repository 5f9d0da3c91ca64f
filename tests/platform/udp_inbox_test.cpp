// The UDP inbox: a unicast port is the program's alone, a multicast group
// is shared with the other listeners, and only the datagrams worth keeping
// wait, in order.
#include "base/platform/udp_inbox.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace kelvor {
namespace {

// Waits (generously) until `n` datagrams wait in the inbox.
bool WaitFor(UdpInbox& inbox, size_t n) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (inbox.Waiting() < n) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Sends from a socket of its own; the group's datagrams go out on the
// loopback interface. False where the machine will not send there.
bool Send(const std::string& host, uint16_t port, const std::vector<std::string>& datagrams) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  in_addr loopback{htonl(INADDR_LOOPBACK)};
  setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &loopback, sizeof loopback);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  inet_pton(AF_INET, host.c_str(), &to.sin_addr);
  bool ok = true;
  for (const std::string& d : datagrams)
    ok = ok && sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
                   ssize_t(d.size());
  close(fd);
  return ok;
}

TEST(UdpInbox, KeepsWhatIsWorthKeepingInOrder) {
  std::string why;
  auto inbox = UdpInbox::Open({"127.0.0.1", 0}, [](std::string_view d) { return d[0] == 'k'; }, why);
  ASSERT_TRUE(inbox) << why;
  ASSERT_TRUE(Send("127.0.0.1", inbox->Port(),
                   {"k1", "drop", "k2", "k" + std::string(UdpInbox::kLargest, 'x'), "k3"}));
  ASSERT_TRUE(WaitFor(*inbox, 3));
  pollfd p{inbox->Descriptor(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 1) << "the descriptor tells of them";
  EXPECT_EQ(inbox->Take(), (std::deque<std::string>{"k1", "k2", "k3"}));
  EXPECT_EQ(poll(&p, 1, 0), 0) << "and goes quiet once they are taken";
  EXPECT_TRUE(inbox->Take().empty());
}

TEST(UdpInbox, AUnicastPortIsTheProgramsAlone) {
  std::string why;
  auto first = UdpInbox::Open({"127.0.0.1", 0}, nullptr, why);
  ASSERT_TRUE(first) << why;
  auto second = UdpInbox::Open({"127.0.0.1", first->Port()}, nullptr, why);
  EXPECT_FALSE(second);
  EXPECT_NE(why.find("taken by another program"), std::string::npos) << why;
}

TEST(UdpInbox, AMulticastGroupIsSharedWithOtherListeners) {
  // A free port: the one the system gives a socket of its own.
  std::string why;
  uint16_t port = 0;
  {
    auto probe = UdpInbox::Open({"127.0.0.1", 0}, nullptr, why);
    ASSERT_TRUE(probe) << why;
    port = probe->Port();
  }
  auto kelvor = UdpInbox::Open({"239.255.0.1", port}, nullptr, why);
  ASSERT_TRUE(kelvor) << why;
  auto mapper = UdpInbox::Open({"239.255.0.1", port}, nullptr, why);
  ASSERT_TRUE(mapper) << "another listener on the group: " << why;
  if (!Send("239.255.0.1", port, {"logged"})) GTEST_SKIP() << "no multicast on this machine";
  ASSERT_TRUE(WaitFor(*kelvor, 1));
  ASSERT_TRUE(WaitFor(*mapper, 1));
  EXPECT_EQ(kelvor->Take().front(), "logged");
  EXPECT_EQ(mapper->Take().front(), "logged");
}

TEST(UdpInbox, AddressesAreHostAndPort) {
  const std::pair<const char*, UdpAddress> good[] = {
      {"127.0.0.1:2237", {"127.0.0.1", 2237}},
      {"224.0.0.1:2237", {"224.0.0.1", 2237}},
      {"shack-pc:65535", {"shack-pc", 65535}},
  };
  for (const auto& [text, want] : good) {
    std::optional<UdpAddress> a = ParseUdpAddress(text);
    ASSERT_TRUE(a) << text;
    EXPECT_EQ(a->host, want.host);
    EXPECT_EQ(a->port, want.port);
  }
  for (const char* bad : {"", "2237", ":2237", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536",
                          "127.0.0.1:22x7", "127.0.0.1:-1", "127.0.0.1:123456"})
    EXPECT_FALSE(ParseUdpAddress(bad)) << bad;
}

}  // namespace
}  // namespace kelvor
