// The real keying path timed against the monotonic clock: SendMorse through
// the serial keyer, whose ioctl calls go to a stand-in that timestamps
// them (a pseudo-terminal refuses the modem-control ioctls). A 114-character
// message at 20 words per minute; the ideal edge times come from the same
// text sent on the simulated platform, whose clock is exact.
//
// Reported: median, 99th percentile and largest |edge - ideal| (every edge
// after the first, which sets the time origin; the constant offset that
// leaves is reported apart), the drift (mean error of the last 20 edges
// less that of the first 20), the error of each element's length (median,
// 99th percentile, mean in percent), and CPU used while sending.
//
// Three timings: the keyer's sleep-and-spin with real-time priority while
// sending (where permitted: root or an rtprio limit), the same without it,
// and a plain absolute sleep for comparison. The first once more with a
// radio polled on its own thread (hamlib's dummy behind a rigctld started
// here) all the while.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "core/program.h"
#include "morse/morse.h"
#include "platform/real/device_factory.h"
#include "platform/real/precise_sleep.h"
#include "platform/real/serial_keyer.h"
#include "platform/sim/sim_platform.h"
#include "support/hamlib_daemon.h"

namespace kelvor {
namespace {

constexpr std::string_view kMessageText =
    "CQ CONTEST CQ CONTEST DE W4ABC W4ABC FM05 QRZ? UR 599 FN42 TU DE W4ABC "
    "QSL 73 GL IN THE CONTEST = BK DE W4ABC FM05";
static_assert(kMessageText.size() == 114, "a full stored message");
const std::string kMessage(kMessageText);

struct Edge {
  double time;
  bool down;
};

// Timestamps every modem-control call; never fails.
class TimedModem : public ModemControl {
 public:
  explicit TimedModem(std::vector<Edge>& edges) : edges_(edges) {}
  int Open(const std::string&) override { return 3; }
  int SetBits(int, unsigned long request, int) override {
    edges_.push_back({MonotonicSeconds(), request == TIOCMBIS});
    return 0;
  }
  void Close(int) override {}

 private:
  std::vector<Edge>& edges_;
};

enum class Timing { kPlainSleep, kSleepAndSpin, kSpinAndRealTime };

// The monotonic clock: a plain sleep, the keyer's sleep-and-spin, or that
// with real-time priority while sending (where the system allows it).
class MonotonicClock : public Clock {
 public:
  explicit MonotonicClock(Timing timing) : timing_(timing) {}
  LocalTime Local() override { return {}; }
  double Seconds() override { return MonotonicSeconds(); }
  void SleepUntil(double t) override {
    if (timing_ != Timing::kPlainSleep) return SleepUntilMonotonic(t);
    double whole = std::floor(t);
    timespec ts{time_t(whole), long((t - whole) * 1e9)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
  }
  void Punctual(bool on) override {
    if (timing_ == Timing::kSpinAndRealTime) hold_.Set(on);
  }

 private:
  Timing timing_;
  RealTimeHold hold_;
};

class NullDisplay : public Display {
 public:
  void Refresh(const TextScreen&) override {}
  int VideoMode() override { return 3; }
};
class NullKeyboard : public Keyboard {
 public:
  std::optional<Key> Read() override { return std::nullopt; }
  ShiftState Shift() override { return {}; }
  void Wait(double) override {}
};
class NullSpeaker : public Speaker {
 public:
  void Tone(int, double) override {}
  void Start(int, double) override {}
  void Stop() override {}
};

// Key-down spells as (down, up) pairs: repeated key-up writes are no edges.
std::vector<double> Transitions(const std::vector<Edge>& edges) {
  std::vector<double> t;
  bool down = false;
  for (const Edge& e : edges) {
    if (e.down == down) continue;
    down = e.down;
    t.push_back(e.time);
  }
  return t;
}

ProgramOptions Options() {
  ProgramOptions o;
  o.dataDir = std::filesystem::temp_directory_path();
  return o;
}

std::vector<double> IdealTransitions() {
  sim::SimPlatform sim;
  Program p(sim.devices(), Options());
  p.loopRate = int32_t(std::lround(double(CalibrateTiming(p)) * double(1.82f)));
  p.config.cwSpeed = 2020;
  SendMorse(p, kMessage);
  std::vector<Edge> edges;
  for (const sim::Edge& e : sim.keyer.edges) edges.push_back({e.time, e.down});
  return Transitions(edges);
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[size_t(std::lround(q * double(v.size() - 1)))];
}

void SendMessage(benchmark::State& state, Timing timing, bool radio = false) {
  const std::vector<double> ideal = IdealTransitions();
  std::unique_ptr<test::HamlibDaemon> rigctld;
  std::unique_ptr<Rig> rig;
  if (radio) {
    const int port = test::FreePort();
    rigctld = std::make_unique<test::HamlibDaemon>("rigctld", port);
    if (rigctld->Ready()) rig = MakeRig({2, "127.0.0.1:" + std::to_string(port), 0});
    bool answering = false;
    for (int i = 0; rig && !answering && i < 50; ++i) {
      pollfd fd{rig->Descriptor(), POLLIN, 0};
      if (poll(&fd, 1, 100) == 1) answering = rig->Take().answering;
    }
    if (!answering) {
      state.SkipWithError("no radio behind rigctld");
      return;
    }
  }
  for (auto _ : state) {
    std::vector<Edge> edges;
    edges.reserve(4096);
    auto keyer = MakeSerialKeyingLine("stand-in", std::make_unique<TimedModem>(edges));
    MonotonicClock clock(timing);
    NullDisplay display;
    NullKeyboard keyboard;
    NullSpeaker speaker;
    Devices d{&display, &keyboard, &clock, &speaker, keyer.get(), nullptr, nullptr};
    Program p(d, Options());
    p.loopRate = int32_t(std::lround(double(CalibrateTiming(p)) * double(1.82f)));
    p.config.cwSpeed = 2020;

    const double wall0 = MonotonicSeconds(), cpu0 = CpuSeconds();
    SendMorse(p, kMessage);
    const double wall = MonotonicSeconds() - wall0, cpu = CpuSeconds() - cpu0;
    state.SetIterationTime(wall);

    std::vector<double> got = Transitions(edges);
    if (got.size() != ideal.size()) {
      state.SkipWithError("edge count differs from the ideal");
      return;
    }
    // Errors against the ideal, the first edge setting the time origin. A
    // constant offset shifts every edge alike and changes nothing sent: it
    // is taken out (and reported) so that the figures are the edges' own.
    std::vector<double> signedErr;
    for (size_t i = 1; i < got.size(); ++i)
      signedErr.push_back((got[i] - got[0]) - (ideal[i] - ideal[0]));
    const double offset = Percentile(signedErr, 0.5);
    std::vector<double> err, absErr;
    for (double e : signedErr) {
      err.push_back(e - offset);
      absErr.push_back(std::fabs(e - offset));
    }
    std::vector<double> lengthErr;
    double lengthRatio = 0;
    for (size_t i = 0; i + 1 < got.size(); i += 2) {
      lengthErr.push_back(std::fabs((got[i + 1] - got[i]) - (ideal[i + 1] - ideal[i])));
      lengthRatio += (got[i + 1] - got[i]) / (ideal[i + 1] - ideal[i]);
    }
    lengthRatio /= double(lengthErr.size());
    const size_t n = std::min<size_t>(20, err.size() / 2);
    double head = 0, tail = 0;
    for (size_t i = 0; i < n; ++i) {
      head += err[i];
      tail += err[err.size() - 1 - i];
    }
    const double drift = (tail - head) / double(n);

    state.counters["edges"] = double(got.size());
    state.counters["median_us"] = Percentile(absErr, 0.5) * 1e6;
    state.counters["p99_us"] = Percentile(absErr, 0.99) * 1e6;
    state.counters["max_us"] = Percentile(absErr, 1.0) * 1e6;
    state.counters["drift_us"] = drift * 1e6;
    state.counters["offset_us"] = offset * 1e6;
    state.counters["elem_len_med_us"] = Percentile(lengthErr, 0.5) * 1e6;
    state.counters["elem_len_p99_us"] = Percentile(lengthErr, 0.99) * 1e6;
    state.counters["elem_len_pct"] = (lengthRatio - 1) * 100;
    state.counters["cpu_pct"] = cpu / wall * 100;
    state.counters["seconds"] = wall;
  }
}

void BM_KeyerSpinAndRealTime(benchmark::State& state) {
  SendMessage(state, Timing::kSpinAndRealTime);
}
void BM_KeyerSleepAndSpin(benchmark::State& state) { SendMessage(state, Timing::kSleepAndSpin); }
void BM_KeyerPlainSleep(benchmark::State& state) { SendMessage(state, Timing::kPlainSleep); }
void BM_KeyerSpinAndRealTimeRadioPolled(benchmark::State& state) {
  SendMessage(state, Timing::kSpinAndRealTime, true);
}

// The plain sleep first: the keyer's sleep takes the thread's timer slack
// away for good, and the plain one is measured as a program without it.
BENCHMARK(BM_KeyerPlainSleep)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_KeyerSleepAndSpin)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_KeyerSpinAndRealTime)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_KeyerSpinAndRealTimeRadioPolled)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
