// The real keying path timed against the monotonic clock: SendMorse and
// the keyboard sender (F9) through the serial keyer, whose ioctl calls go
// to a stand-in that timestamps them (a pseudo-terminal refuses the
// modem-control ioctls). A 114-character message at 20 words per minute,
// stored or typed (a character every 0.2 s, running ahead of the sending);
// the ideal edge times come from the same run on the simulated platform,
// whose clock is exact.
//
// Reported: median, 99th percentile and largest |edge - ideal| (every edge
// after the first, which sets the time origin; the constant offset that
// leaves is reported apart), the drift (mean error of the last 20 edges
// less that of the first 20), the error of each element's length (median,
// 99th percentile, mean in percent), and CPU used while sending: by the
// keyer (cpu_pct), by the machine's idle loops polling instead of sleeping
// (idle_poll_cpus, in CPUs' worth, from the kernel's cpuidle statistics;
// what a latency request of 0 costs: no CPU it covers enters an idle state
// it would wake from late), and the machine's idle CPUs as /proc/stat
// counts them (idle_cpus; a polling CPU counts as idle there). On a
// virtual machine the host's own scheduling shows as stolen time
// (steal_cpus), which no request inside the guest can prevent.
//
// Timings: the keyer's own clock (sleep-and-spin and real-time priority
// for the run, and while elements are keyed its CPU kept awake: pinned and
// that CPU's own setting, else the system-wide request, each where
// permitted), the same with only the system-wide request within reach, the
// same with neither, the sleep-and-spin alone, and a plain absolute sleep
// for comparison. What could be held is reported (latency_request: 0
// nothing, 1 every CPU, 2 the keying CPU alone). The keyer's message once
// more with a radio polled on its own thread all the while (hamlib's dummy
// behind a rigctld started here).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform/keys.h"
#include "base/platform/real/cpu_latency_request.h"
#include "base/platform/real/device_factory.h"
#include "base/platform/real/precise_sleep.h"
#include "base/platform/real/real_clock.h"
#include "base/platform/real/serial_keyer.h"
#include "base/platform/sim/sim_platform.h"
#include "contest/core/program.h"
#include "screens/morse/morse.h"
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

enum class Timing { kPlainSleep, kSleepAndSpin, kKeyerWithoutLatency, kKeyerEveryCpu, kKeyer };
enum class Path { kMessage, kKeyboard };

// The monotonic clock with a plain sleep or the keyer's sleep-and-spin,
// and nothing held while sending.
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

 private:
  Timing timing_;
};

std::unique_ptr<Clock> ClockFor(Timing timing) {
  switch (timing) {
    case Timing::kKeyer:
      return std::make_unique<RealClock>();
    case Timing::kKeyerEveryCpu:  // as where no CPU's own setting is allowed
      return std::make_unique<RealClock>(CpuLatencyPaths{"/nonexistent", kCpuLatencyDevice});
    case Timing::kKeyerWithoutLatency:  // as where neither is allowed
      return std::make_unique<RealClock>(
          CpuLatencyPaths{"/nonexistent", "/nonexistent/cpu_dma_latency"});
    default:
      return std::make_unique<MonotonicClock>(timing);
  }
}

class NullDisplay : public Display {
 public:
  void Refresh(const TextScreen&) override {}
  int VideoMode() override { return 3; }
};
class NullKeyboard : public Keyboard {
 public:
  std::optional<Key> Read() override { return std::nullopt; }
  bool KeyWaiting() override { return false; }
  ShiftState Shift() override { return {}; }
  void Wait(double) override {}
};

// Types the text a character every interval from the first look, then Esc
// once the sender has caught up and waits.
class TypingKeyboard : public Keyboard {
 public:
  TypingKeyboard(Clock& clock, std::string text, double interval)
      : clock_(clock), text_(std::move(text)), interval_(interval) {}
  std::optional<Key> Read() override {
    const double now = clock_.Seconds();
    if (origin_ < 0) origin_ = now;
    if (typed_ < text_.size() && now >= Due()) return Key::Char(uint8_t(text_[typed_++]));
    if (typed_ == text_.size() && caughtUp_ && !escaped_) {
      escaped_ = true;
      return Key::Char(kEsc);
    }
    return std::nullopt;
  }
  bool KeyWaiting() override {
    if (typed_ < text_.size()) return origin_ >= 0 && clock_.Seconds() >= Due();
    return caughtUp_ && !escaped_;
  }
  ShiftState Shift() override { return {}; }
  void Wait(double seconds) override {
    if (typed_ == text_.size()) {
      caughtUp_ = true;
      return;
    }
    clock_.SleepUntil(std::min(clock_.Seconds() + seconds, Due()));
  }

 private:
  double Due() const { return origin_ + double(typed_) * interval_; }
  Clock& clock_;
  std::string text_;
  double interval_;
  double origin_ = -1;
  size_t typed_ = 0;
  bool caughtUp_ = false, escaped_ = false;
};
constexpr double kTypingInterval = 0.2;

class NullSpeaker : public Speaker {
 public:
  void Tone(int, double) override {}
  void Start(int, double) override {}
  void Stop() override {}
};

// One sending run of the path on the program.
void Send(Program& p, Path path) {
  if (path == Path::kMessage)
    SendMorse(p, kMessage);
  else
    KeyboardSend(p);
}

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

std::vector<double> IdealTransitions(Path path) {
  sim::SimPlatform sim;
  TypingKeyboard typing(sim.clock, kMessage, kTypingInterval);
  Devices d = sim.devices();
  if (path == Path::kKeyboard) d.keyboard = &typing;
  Program p(d, Options());
  p.switches.loopRate = int32_t(std::lround(double(CalibrateTiming(p)) * double(1.82f)));
  p.config.cwSpeed = 2020;
  Send(p, path);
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

// Seconds all CPUs have spent idle so far, in the polling state (the idle
// loop spins) and in the others (from the kernel's cpuidle statistics).
struct IdleTime {
  double polling = 0, other = 0;
};
IdleTime IdleTimes() {
  IdleTime t;
  std::error_code ec;
  for (const auto& cpu : std::filesystem::directory_iterator("/sys/devices/system/cpu", ec)) {
    const std::string name = cpu.path().filename().string();
    if (name.size() < 4 || name.compare(0, 3, "cpu") != 0 || !std::isdigit(uint8_t(name[3])))
      continue;
    for (const auto& state : std::filesystem::directory_iterator(cpu.path() / "cpuidle", ec)) {
      std::ifstream stateName(state.path() / "name"), stateTime(state.path() / "time");
      std::string n;
      double us = 0;
      if (!std::getline(stateName, n) || !(stateTime >> us)) continue;
      (n == "POLL" ? t.polling : t.other) += us * 1e-6;
    }
  }
  return t;
}

// Seconds of all CPUs so far, idle (with waiting for I/O) and stolen by a
// hypervisor (/proc/stat).
struct StatTime {
  double idle = 0, stolen = 0;
};
StatTime StatTimes() {
  std::ifstream stat("/proc/stat");
  std::string cpu;
  double field[8] = {};
  if (!(stat >> cpu) || cpu != "cpu") return {};
  for (double& f : field) stat >> f;
  const double tick = double(sysconf(_SC_CLK_TCK));
  return {(field[3] + field[4]) / tick, field[7] / tick};
}

// What the keyer's clock could hold while keying: 0 nothing, 1 the
// system-wide request, 2 the keying CPU's own setting.
double RequestHeld(const Clock& clock) {
  const auto* keyer = dynamic_cast<const RealClock*>(&clock);
  if (keyer == nullptr) return 0;
  switch (keyer->cpus().lastHeld()) {
    case KeyingCpu::Held::kOneCpu:
      return 2;
    case KeyingCpu::Held::kEveryCpu:
      return 1;
    case KeyingCpu::Held::kNothing:
      break;
  }
  return 0;
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[size_t(std::lround(q * double(v.size() - 1)))];
}

void SendRun(benchmark::State& state, Path path, Timing timing, bool radio = false) {
  const std::vector<double> ideal = IdealTransitions(path);
  if (ideal.size() != IdealTransitions(Path::kMessage).size()) {
    state.SkipWithError("the typed text was not sent whole");
    return;
  }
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
    std::unique_ptr<Clock> clock = ClockFor(timing);
    NullDisplay display;
    NullKeyboard none;
    TypingKeyboard typing(*clock, kMessage, kTypingInterval);
    Keyboard* keyboard = path == Path::kKeyboard ? static_cast<Keyboard*>(&typing) : &none;
    NullSpeaker speaker;
    Devices d{&display, keyboard, clock.get(), &speaker, keyer.get(), nullptr, nullptr};
    Program p(d, Options());
    p.switches.loopRate = int32_t(std::lround(double(CalibrateTiming(p)) * double(1.82f)));
    p.config.cwSpeed = 2020;

    const IdleTime idle0 = IdleTimes();
    const StatTime stat0 = StatTimes();
    const double wall0 = MonotonicSeconds(), cpu0 = CpuSeconds();
    Send(p, path);
    const double wall = MonotonicSeconds() - wall0, cpu = CpuSeconds() - cpu0;
    const IdleTime idle1 = IdleTimes();
    const StatTime stat1 = StatTimes();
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
    state.counters["idle_poll_cpus"] = (idle1.polling - idle0.polling) / wall;
    state.counters["idle_other_cpus"] = (idle1.other - idle0.other) / wall;
    state.counters["idle_cpus"] = (stat1.idle - stat0.idle) / wall;
    state.counters["steal_cpus"] = (stat1.stolen - stat0.stolen) / wall;
    state.counters["edges_over_100us"] =
        double(std::count_if(absErr.begin(), absErr.end(), [](double e) { return e > 100e-6; }));
    state.counters["seconds"] = wall;
    state.counters["latency_request"] = RequestHeld(*clock);
  }
}

// The plain sleep first: the keyer's sleep takes the thread's timer slack
// away for good, and the plain one is measured as a program without it.
#define KEYER_RUN(name, ...)                   \
  BENCHMARK_CAPTURE(SendRun, name, __VA_ARGS__) \
      ->Iterations(1)                           \
      ->UseManualTime()                         \
      ->Unit(benchmark::kSecond)
KEYER_RUN(message_plain_sleep, Path::kMessage, Timing::kPlainSleep);
KEYER_RUN(message_sleep_and_spin, Path::kMessage, Timing::kSleepAndSpin);
KEYER_RUN(message_keyer_without_latency, Path::kMessage, Timing::kKeyerWithoutLatency);
KEYER_RUN(message_keyer_every_cpu, Path::kMessage, Timing::kKeyerEveryCpu);
KEYER_RUN(message_keyer, Path::kMessage, Timing::kKeyer);
KEYER_RUN(keyboard_keyer_without_latency, Path::kKeyboard, Timing::kKeyerWithoutLatency);
KEYER_RUN(keyboard_keyer_every_cpu, Path::kKeyboard, Timing::kKeyerEveryCpu);
KEYER_RUN(keyboard_keyer, Path::kKeyboard, Timing::kKeyer);
KEYER_RUN(message_keyer_radio_polled, Path::kMessage, Timing::kKeyer, true);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
