// A contest on a server behind a slow link: a TCP proxy between the
// program and the measuring server (loopback, every commit synced) holds
// every byte for 1 ms or 10 ms each way, as a field site's Wi-Fi or a VPN
// does. Each figure is the median of its runs, with the round trips the
// session waited for:
//
// BM_SlowKeystroke: the partial check after one key, with a check-partial
//   list of 10,000 calls loaded (what the field's watch draws).
// BM_SlowLogContact: Enter at "Log contact" to the new entry (LogEntry).
// BM_SlowCorrection: one contact corrected (another grid) through the
//   contest-log service.
// BM_SlowStartUp: the program started and left on a contest of 10,000
//   contacts (1 ms each way only: every record of the start's reads is a
//   round trip of its own still).
//
//   slow_link_bench --benchmark_repetitions=3
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/log_entry.h"
#include "base/storage/pg_backend.h"
#include "bench_contest.h"
#include "bench_server.h"
#include "contest/logbook/logbook.h"
#include "screens/stations/partial_check.h"
#include "screens/stations/station_lists.h"
#include "support/station_program.h"

namespace kelvor {
namespace {

using Clock = std::chrono::steady_clock;

// One direction of a proxied connection: what is read waits its delay in
// a queue and then goes on, so bytes in flight overlap as on a real link.
class DelayedPipe {
 public:
  DelayedPipe(int from, int to, std::chrono::microseconds delay)
      : from_(from), to_(to), delay_(delay) {
    reader_ = std::thread([this] { Read(); });
    writer_ = std::thread([this] { Write(); });
  }
  ~DelayedPipe() {
    reader_.join();
    writer_.join();
  }

 private:
  void Read() {
    char buf[65536];
    for (;;) {
      const ssize_t n = read(from_, buf, sizeof buf);
      std::lock_guard<std::mutex> lock(m_);
      if (n <= 0) {
        ended_ = true;
        cv_.notify_all();
        return;
      }
      queue_.push_back({Clock::now() + delay_, std::string(buf, size_t(n))});
      cv_.notify_all();
    }
  }
  void Write() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock, [&] { return ended_ || !queue_.empty(); });
      if (queue_.empty()) break;
      auto [due, bytes] = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      std::this_thread::sleep_until(due);
      const bool sent = write(to_, bytes.data(), bytes.size()) == ssize_t(bytes.size());
      lock.lock();
      if (!sent) break;
    }
    shutdown(to_, SHUT_WR);
  }

  int from_, to_;
  std::chrono::microseconds delay_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::pair<Clock::time_point, std::string>> queue_;
  bool ended_ = false;
  std::thread reader_, writer_;
};

// Listens on the loopback and forwards every connection to `port`.
class DelayProxy {
 public:
  DelayProxy(int port, std::chrono::microseconds delay) : target_(port), delay_(delay) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      std::fprintf(stderr, "benchmark: no proxy\n");
      std::exit(1);
    }
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }
  ~DelayProxy() {
    shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    close(listener_);
  }
  int Port() const { return port_; }

 private:
  void Accept() {
    for (;;) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      const int server = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(uint16_t(target_));
      if (connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(client);
        close(server);
        continue;
      }
      for (int fd : {client, server}) {
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      }
      // A connection lives until the end of the run.
      std::thread([client, server, d = delay_] {
        { DelayedPipe up(client, server, d), down(server, client, d); }
        close(client);
        close(server);
      }).detach();
    }
  }

  int target_, port_ = 0, listener_ = -1;
  std::chrono::microseconds delay_;
  std::thread acceptor_;
};

// The measuring server's database of `uri`, through a proxy's port.
std::string Through(const std::string& uri, int port) {
  const size_t colon = uri.rfind(':'), slash = uri.rfind('/');
  return uri.substr(0, colon + 1) + std::to_string(port) + uri.substr(slash);
}

pg::Session& SessionOf(Program& p) {
  return dynamic_cast<PgBackend&>(*p.files.records.Server()).Session();
}

// A workstation on a contest of `contacts` copied onto the server, its
// connection through a proxy of `delayMs` each way.
struct SlowStation {
  SlowStation(int contacts, int delayMs, bool lists)
      : run(fs::temp_directory_path() / ("kelvor-bench-slow-" + std::to_string(contacts))) {
    const std::string uri = ServerCopy(Copied(contacts));
    proxy = std::make_unique<DelayProxy>(test::PgServer::Durable().Port(),
                                         std::chrono::milliseconds(delayMs));
    options.store = Connect(Through(uri, proxy->Port()));
    options.dataDir = run;
    if (lists) {
      const fs::path scp = run / "MASTER.SCP";
      std::ofstream out(scp);
      for (int i = 0; i < 10000; ++i) out << CallFor('W', i) << "\n";
      out.close();
      std::string error;
      options.knownStations = ReadStationLists({"", scp.string()}, error);
    }
    p = test::OpenStation(sim.devices(), options, "FM05");
    if (lists) [[maybe_unused]]
      const int16_t st = CollectLoggedCalls(*p);
  }
  fs::path Copied(int contacts) {
    fs::remove_all(run);
    fs::copy(Prefilled(contacts), run, fs::copy_options::recursive);
    return run;
  }
  ~SlowStation() {
    p.reset();
    fs::remove_all(run);
  }
  fs::path run;
  std::unique_ptr<DelayProxy> proxy;
  sim::SimPlatform sim;
  ProgramOptions options;
  std::unique_ptr<Program> p;
};

QsoRecord Contact(int i, const std::string& grid) {
  QsoRecord q{};
  SetText(q.stationGrid, "FM05");
  q.band = kBandCodes[i % kBandCount];
  SetText(q.grid, grid);
  SetText(q.call, CallFor('S', i));
  q.date = 33571;
  q.time = 1405;
  q.mode = 3;
  SetText(q.stationState, "NC");
  return q;
}

// Runs `step` kRuns times: the median time, the round trips of one.
template <class Step>
void Measure(benchmark::State& state, SlowStation& s, Step step) {
  constexpr int kRuns = 20;
  for (auto _ : state) {
    std::vector<double> micros;
    long trips = 0;
    for (int i = 0; i < kRuns; ++i) {
      const long before = SessionOf(*s.p).RoundTrips();
      const auto start = Clock::now();
      step(i);
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      trips = SessionOf(*s.p).RoundTrips() - before;
    }
    const double median = Percentile(micros, 0.5);
    state.SetIterationTime(median / 1e6);
    state.counters["median_us"] = median;
    state.counters["round_trips"] = double(trips);
  }
}

void BM_SlowKeystroke(benchmark::State& state) {
  SlowStation s(10000, int(state.range(0)), true);
  s.p->form.entry.band = 'B';
  PartialCheckPanel panel(*s.p);
  Measure(state, s, [&](int i) { panel.Show(i % 2 ? "W1A" : "W1"); });
}

void BM_SlowLogContact(benchmark::State& state) {
  SlowStation s(10000, int(state.range(0)), false);
  static int next = 0;
  Measure(state, s, [&](int) {
    const int i = next++;
    [[maybe_unused]] const EntryOutcome o = LogEntry(*s.p, Contact(i, GridFor(i * 7)));
  });
}

void BM_SlowCorrection(benchmark::State& state) {
  SlowStation s(10000, int(state.range(0)), false);
  std::vector<QsoRecord> logged;
  for (int i = 0; i < 20; ++i) {
    logged.push_back(Contact(90000 + i, "FN31"));
    [[maybe_unused]] const LogReport r = LogContact(s.p->logbook, logged.back());
  }
  Measure(state, s, [&](int i) {
    QsoRecord now = logged[size_t(i)];
    SetText(now.grid, "FN32");
    [[maybe_unused]] const LogReport r = CorrectContact(s.p->logbook, logged[size_t(i)], now);
  });
}

void BM_SlowStartUp(benchmark::State& state) {
  const fs::path run = fs::temp_directory_path() / "kelvor-bench-slow-start";
  for (auto _ : state) {
    fs::remove_all(run);
    fs::copy(Prefilled(10000), run, fs::copy_options::recursive);
    const std::string uri = ServerCopy(run);
    DelayProxy proxy(test::PgServer::Durable().Port(), std::chrono::milliseconds(state.range(0)));
    std::shared_ptr<StoreBackend> store = Connect(Through(uri, proxy.Port()));
    pg::Session& session = dynamic_cast<PgBackend&>(*store).Session();
    const long before = session.RoundTrips();
    const auto start = Clock::now();
    RunProgramIn(
        run,
        [](sim::SimKeyboard& k) {
          TypeSetup(k);
          TypeExit(k);
        },
        store);
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    state.SetIterationTime(micros / 1e6);
    state.counters["round_trips"] = double(session.RoundTrips() - before);
  }
  fs::remove_all(run);
}

#define SLOW(bm, ...) \
  BENCHMARK(bm)->Args({1})->__VA_ARGS__->ArgNames({"ms_each_way"})->Iterations(1)->UseManualTime()
SLOW(BM_SlowKeystroke, Args({10})->Unit(benchmark::kMicrosecond));
SLOW(BM_SlowLogContact, Args({10})->Unit(benchmark::kMillisecond));
SLOW(BM_SlowCorrection, Args({10})->Unit(benchmark::kMillisecond));
SLOW(BM_SlowStartUp, Unit(benchmark::kMillisecond));

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
