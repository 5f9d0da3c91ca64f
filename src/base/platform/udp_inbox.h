// Datagrams from a UDP port, or a multicast group joined on every
// interface, taken off the socket by a thread of the inbox's own as soon
// as they arrive: while the program sits in a question, a window or the
// shell, the kernel's small buffer never overflows and no datagram the
// program keeps is lost. An eventfd, the inbox's event source, is readable
// while kept datagrams wait.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace kelvor {

struct UdpAddress {
  std::string host;  // a dotted IPv4 address or a host name
  uint16_t port = 0;
};

// "HOST:PORT", e.g. "127.0.0.1:2237" or "224.0.0.1:2237"; nullopt if
// malformed.
std::optional<UdpAddress> ParseUdpAddress(const std::string& text);

class UdpInbox {
 public:
  // Which datagrams are worth keeping; called on the inbox's thread.
  using Keep = std::function<bool(std::string_view)>;

  // Binds a unicast address alone (another listener on it is an error), or
  // a multicast group shared with the other listeners. Null with a
  // one-line reason.
  static std::unique_ptr<UdpInbox> Open(const UdpAddress& at, Keep keep, std::string& why);
  ~UdpInbox();
  UdpInbox(const UdpInbox&) = delete;
  UdpInbox& operator=(const UdpInbox&) = delete;

  int Descriptor() const { return news_; }
  // The datagrams kept since the last Take, oldest first; the descriptor
  // goes quiet.
  std::deque<std::string> Take();
  // How many kept datagrams wait to be taken.
  size_t Waiting();
  // Sends a datagram back to the address the last kept one came from,
  // and nowhere else; false when none came yet or it cannot be sent.
  bool Reply(std::string_view datagram);
  // The port bound (tests bind port 0).
  uint16_t Port() const { return port_; }

  // The longest datagram kept; longer ones are dropped.
  static constexpr size_t kLargest = 16 * 1024;
  // Datagrams waiting at most; more are dropped until the program takes
  // them (a flood must not eat the memory).
  static constexpr size_t kMostWaiting = 100'000;

 private:
  UdpInbox(int socket, uint16_t port, Keep keep);
  void Receive();

  int socket_, news_, stop_;
  uint16_t port_;
  Keep keep_;
  std::mutex mutex_;
  std::deque<std::string> waiting_;
  std::optional<std::pair<uint32_t, uint16_t>> sender_;  // address and port, network order
  std::thread thread_;
};

}  // namespace kelvor
