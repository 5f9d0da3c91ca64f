/*
 * Receives UDP datagrams on a thread of its own and queues the accepted ones for the program. Open
 * prepares the socket and starts the thread last; Receive filters and queues under mutex_, then
 * makes news_ readable; Take empties the queue and the news together. The destructor uses stop_ to
 * wake the thread out of its poll. sender_ holds the source of the last datagram kept, which is
 * where Reply sends.
 */
#include "base/platform/udp_inbox.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kelvor {

namespace {

// The address a host name stands for (IPv4, as the digital-mode programs
// send); false with the reason.
bool Resolve(const UdpAddress& at, sockaddr_in& out, std::string& why) {
  addrinfo hints{};
  // IPv4 only, which is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (int e = getaddrinfo(at.host.c_str(), nullptr, &hints, &found); e != 0 || !found) {
    why = "cannot find the address of " + at.host + ": " + gai_strerror(e);
    return false;
  }
  out = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
  // The lookup was given no service, so the port has to be filled in here, in network byte order.
  out.sin_port = htons(at.port);
  freeaddrinfo(found);
  return true;
}

std::string Where(const UdpAddress& at) { return at.host + ":" + std::to_string(at.port); }

// Joins the group on every IPv4 interface that is up, the loopback one
// too: a program on this PC may send on any of them. False if none would.
bool JoinEverywhere(int fd, in_addr group) {
  // One successful join is enough; an interface that refuses is passed over.
  int joined = 0;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* i = list; i; i = i->ifa_next) {
      if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
      ip_mreqn m{};
      m.imr_multiaddr = group;
      m.imr_address = reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr;
      m.imr_ifindex = int(if_nametoindex(i->ifa_name));
      if (setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) == 0) ++joined;
    }
    freeifaddrs(list);
  }
  if (joined > 0) return true;
  // With no address or index set, the system picks the interface.
  ip_mreqn any{};
  any.imr_multiaddr = group;
  return setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &any, sizeof any) == 0;
}

}  // namespace

std::optional<UdpAddress> ParseUdpAddress(const std::string& text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
  const std::string port = text.substr(colon + 1);
  if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  // At most five digits get here, so stol cannot overflow; 0 and 70000 still fall to the range
  // check.
  const long n = std::stol(port);
  if (n < 1 || n > 65535) return std::nullopt;
  return UdpAddress{text.substr(0, colon), uint16_t(n)};
}

std::unique_ptr<UdpInbox> UdpInbox::Open(const UdpAddress& at, Keep keep, std::string& why) {
  sockaddr_in addr{};
  if (!Resolve(at, addr, why)) return nullptr;
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    why = std::string("no UDP socket: ") + std::strerror(errno);
    return nullptr;
  }
  // For failures while fd is still a bare descriptor. The reason is built before close, which
  // could change errno.
  auto fail = [&](const std::string& what) {
    why = Where(at) + ": " + what + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  };
  const bool group = IN_MULTICAST(ntohl(addr.sin_addr.s_addr));
  const int on = 1;
  // A group's port is shared with the other listeners (a mapping program);
  // a unicast port is this program's alone, so that no other listener
  // silently takes the datagrams meant for it.
  if (group && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
    return fail("cannot share the port");
  // Room for the datagrams of a burst before the thread takes them.
  const int room = 1 << 20;
  // The result is ignored: with a smaller buffer the inbox still works, but a burst may lose
  // datagrams.
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    return fail(errno == EADDRINUSE && !group
                    ? "the port is taken by another program (a multicast group shares it)"
                    : "cannot listen there");
  if (group && !JoinEverywhere(fd, addr.sin_addr)) return fail("cannot join the group");
  // The port is asked of the socket, since binding port 0 lets the system choose one.
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  // From here the inbox owns fd, so the return below closes it through the destructor; calling
  // fail as well would close it twice.
  std::unique_ptr<UdpInbox> inbox(new UdpInbox(fd, ntohs(bound.sin_port), std::move(keep)));
  if (inbox->news_ < 0 || inbox->stop_ < 0) {
    why = "no eventfd for the datagrams";
    return nullptr;
  }
  // The raw pointer stays valid because the destructor joins the thread before the members go.
  inbox->thread_ = std::thread([raw = inbox.get()] { raw->Receive(); });
  return inbox;
}

UdpInbox::UdpInbox(int socket, uint16_t port, Keep keep)
    : socket_(socket),
      news_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      stop_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      port_(port),
      keep_(std::move(keep)) {}

UdpInbox::~UdpInbox() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(stop_, &one, sizeof one);
    // Joined before the descriptors are closed, as the thread polls and reads them until it ends.
    thread_.join();
  }
  for (int fd : {socket_, news_, stop_})
    if (fd >= 0) close(fd);
}

// The thread raises news after queueing, in a separate lock, so a Take in between can leave news
// with an empty queue. Callers must accept an empty result; a queued datagram is not left without
// news.
std::deque<std::string> UdpInbox::Take() {
  std::lock_guard lock(mutex_);
  uint64_t count = 0;
  [[maybe_unused]] ssize_t n = read(news_, &count, sizeof count);
  std::deque<std::string> taken;
  taken.swap(waiting_);
  return taken;
}

// The address is copied under the lock and the send made outside it. Both parts of sender_ are
// already in network byte order. False also means that the send failed or would have blocked.
bool UdpInbox::Reply(std::string_view datagram) {
  sockaddr_in to{};
  {
    std::lock_guard lock(mutex_);
    if (!sender_) return false;
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = sender_->first;
    to.sin_port = sender_->second;
  }
  return sendto(socket_, datagram.data(), datagram.size(), MSG_DONTWAIT,
                reinterpret_cast<sockaddr*>(&to), sizeof to) == ssize_t(datagram.size());
}

size_t UdpInbox::Waiting() {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

void UdpInbox::Receive() {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    pollfd fds[2] = {{socket_, POLLIN, 0}, {stop_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Checked before the socket, so a stop wins over datagrams that arrived with it.
    if (fds[1].revents) return;
    bool kept = false;
    // Drains the socket until it has nothing more, so a burst costs one news write.
    for (;;) {
      // MSG_TRUNC: the datagram's whole length even where the buffer cut it.
      sockaddr_in from{};
      socklen_t fromLength = sizeof from;
      const ssize_t n = recvfrom(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC,
                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
      if (n < 0) {
        // A pending socket error is taken, so the next poll does not report it again.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
          int error = 0;
          socklen_t size = sizeof error;
          getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &size);
        }
        break;
      }
      // n can exceed the buffer here, so this test has to come before the view over n bytes is
      // made.
      if (size_t(n) > kLargest) continue;
      const std::string_view d(buffer.data(), size_t(n));
      // keep_ runs on this thread and without mutex_, so a slow filter does not hold up Take; with
      // no filter set, every datagram passes.
      if (keep_ && !keep_(d)) continue;
      std::lock_guard lock(mutex_);
      // A full queue drops the newest datagram and leaves sender_ as it was.
      if (waiting_.size() >= kMostWaiting) continue;
      waiting_.emplace_back(d);
      sender_ = {from.sin_addr.s_addr, from.sin_port};
      kept = true;
    }
    if (kept) {
      std::lock_guard lock(mutex_);
      const uint64_t one = 1;
      [[maybe_unused]] ssize_t n = write(news_, &one, sizeof one);
    }
  }
}

}  // namespace kelvor
