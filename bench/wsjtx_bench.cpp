// What contacts from a digital-mode program cost the operator, on the
// built program (--wsjtx on a free loopback port) on a pseudo-terminal with
// this benchmark as its terminal, at the logging screen of a contest on
// the disk:
//
// BM_EchoNoContacts, BM_EchoTenContactsPerSecond: keystroke echo in the
//   call field (200 keys 50 ms apart, pty_bench.h) with no datagrams, and
//   while a sender sends ten contacts a second, each as WSJT-X sends it (a
//   QSO Logged, then the Logged ADIF), every one a new call and most a new
//   square, each logged with its syncs to the disk. Median, 99th
//   percentile and the largest, in microseconds.
// BM_DatagramToScoreTable: one contact's Logged ADIF sent until the
//   terminal shows the TOTAL line's new count (taken off the socket,
//   logged, the score table drawn and sent to the terminal); 200 contacts
//   300 ms apart. Median and 99th percentile.
// BM_DatagramToScoreTableTwentyHighlightsPerSecond: the same with
//   --wsjtx-highlight while another socket of the program sends twenty
//   decodes a second, each of a new square, so twenty highlight messages a
//   second go back out.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "app/wsjtx_datagrams.h"
#include "pty_bench.h"
#include "support/hamlib_daemon.h"

namespace kelvor::bench {
namespace {

// Contact i: a call and a square of its own, on 6 m or 2 m.
test::Contact ContactNumber(int i) {
  test::Contact c;
  c.call = std::string(1, "KWN"[i % 3]) + char('0' + i % 10) + char('A' + i / 10 % 26) +
           char('A' + i / 260 % 26) + char('A' + i / 6760 % 26);
  c.grid = std::string(1, char('E' + i % 3)) + char('M' + i / 3 % 3) + char('0' + i / 9 % 10) +
           char('0' + i / 90 % 10);
  c.freq = i % 2 ? "50.313000" : "144.174000";
  return c;
}

class Sender {
 public:
  explicit Sender(int port) : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
    to_.sin_family = AF_INET;
    to_.sin_port = htons(uint16_t(port));
    to_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  }
  ~Sender() {
    Stop();
    close(fd_);
  }
  void Send(const std::string& d) {
    sendto(fd_, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to_), sizeof to_);
  }
  // Ten contacts a second on a thread of its own, from contact `first` on.
  void Start(int first) {
    Every(0.1, [this, first](int i) {
      const test::Contact c = ContactNumber(first + i);
      Send(test::QsoLoggedDatagram(c));
      Send(test::LoggedAdif(c));
    });
  }
  // Twenty decodes a second of calls in squares not worked yet, each
  // answered with a highlight (after a Status that puts the dial on 2 m).
  void StartDecodes() {
    Send(test::StatusDatagram(144'174'000, "", ""));
    Every(0.05, [this](int i) {
      const test::Contact c = ContactNumber(100'000 + i);
      Send(Decode("CQ " + c.call + " " + c.grid));
    });
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<int> sent{0};

 private:
  static std::string Decode(const std::string& text) {
    test::StreamWriter w;
    w.out = test::Header(wsjtx::kDecode, 2);
    w.Unsigned(1, 1).U32(0).U32(0).U64(0).U32(1500).String("~").String(text);
    return w.out;
  }
  void Every(double seconds, std::function<void(int)> send) {
    thread_ = std::thread([this, seconds, send] {
      const double t0 = Now();
      for (int i = 0; !stop_; ++i) {
        send(i);
        ++sent;
        const double next = t0 + (i + 1) * seconds;
        while (!stop_ && Now() < next) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }

  int fd_;
  sockaddr_in to_{};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The program at its logging screen, listening on a free port, and a
// sender to it.
struct Listening {
  explicit Listening(const std::string& more = "")
      : logging("--keyer none --wsjtx 127.0.0.1:" + std::to_string(port) + more) {}
  int port = test::FreePort();
  LoggingProgram logging;
  Sender sender{port};
  Sender decoder{port};
  test::PtyProgram& program() { return *logging.program; }
};

// The TOTAL line's QSOs (row 17, columns 14 to 17).
int ShownTotal(const test::VirtualTerminal& t) {
  std::string digits;
  for (int col = 14; col <= 17; ++col)
    if (t.At(17, col).ch >= U'0' && t.At(17, col).ch <= U'9') digits += char(t.At(17, col).ch);
  return std::atoi(digits.c_str());
}

void Echo(benchmark::State& state, bool contacts) {
  for (auto _ : state) {
    Listening s;
    if (!s.logging.ready) return state.SkipWithError("the program did not reach the logging screen");
    if (contacts) s.sender.Start(0);
    const std::vector<double> times = EchoTimes(s.program(), 200);
    s.sender.Stop();
    if (times.empty()) return state.SkipWithError("a key was not echoed");
    // Every contact sent reached the log before the counts are read.
    s.program().WaitFor(
        [&](const test::VirtualTerminal& t) { return ShownTotal(t) >= s.sender.sent; }, 30);
    state.SetIterationTime(Percentile(times, 0.5));
    state.counters["median_us"] = Percentile(times, 0.5) * 1e6;
    state.counters["p99_us"] = Percentile(times, 0.99) * 1e6;
    state.counters["max_us"] = Percentile(times, 1.0) * 1e6;
    state.counters["contacts_sent"] = double(s.sender.sent);
    state.counters["contacts_logged"] = ShownTotal(s.program().vt);
  }
}

void BM_EchoNoContacts(benchmark::State& state) { Echo(state, false); }
void BM_EchoTenContactsPerSecond(benchmark::State& state) { Echo(state, true); }

void ToScoreTable(benchmark::State& state, bool highlighting) {
  for (auto _ : state) {
    Listening s(highlighting ? " --wsjtx-highlight" : "");
    if (!s.logging.ready) return state.SkipWithError("the program did not reach the logging screen");
    s.program().Type("B\r\r");  // waiting in the call field
    if (highlighting) s.decoder.StartDecodes();
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
      const double t0 = Now();
      s.sender.Send(test::LoggedAdif(ContactNumber(i)));
      if (!s.program().WaitFor(
              [&](const test::VirtualTerminal& t) { return ShownTotal(t) == i + 1; }, 5))
        return state.SkipWithError("a contact did not reach the score table");
      times.push_back(Now() - t0);
      s.program().WaitFor([&](const test::VirtualTerminal&) { return Now() - t0 >= 0.3; }, 1);
    }
    state.SetIterationTime(Percentile(times, 0.5));
    state.counters["median_us"] = Percentile(times, 0.5) * 1e6;
    state.counters["p99_us"] = Percentile(times, 0.99) * 1e6;
    state.counters["max_us"] = Percentile(times, 1.0) * 1e6;
    s.decoder.Stop();
    if (highlighting) state.counters["decodes_sent"] = double(s.decoder.sent);
  }
}

void BM_DatagramToScoreTable(benchmark::State& state) { ToScoreTable(state, false); }
void BM_DatagramToScoreTableTwentyHighlightsPerSecond(benchmark::State& state) {
  ToScoreTable(state, true);
}

BENCHMARK(BM_EchoNoContacts)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EchoTenContactsPerSecond)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DatagramToScoreTable)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DatagramToScoreTableTwentyHighlightsPerSecond)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvor::bench

BENCHMARK_MAIN();
