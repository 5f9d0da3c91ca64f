// The simulated keyboard and display with the time of each key read, of
// the wait that follows it and of the refresh that shows the key typed:
// what the keystroke benchmarks measure.
#pragma once
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/platform/sim/sim_platform.h"

namespace kelvor {

using BenchClock = std::chrono::steady_clock;

inline double Micros(BenchClock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

inline double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  const size_t k = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + long(k), v.end());
  return v[k];
}

// The keyboard and display of the simulated platform, with the time of
// each key read, each wait and each refresh that shows the key typed.
struct TimedKeyboard : sim::SimKeyboard {
  using SimKeyboard::SimKeyboard;
  std::optional<Key> Read() override {
    std::optional<Key> k = SimKeyboard::Read();
    if (k && counting) {
      read = BenchClock::now();
      waiting = true;
      shown = false;
      expected = k->extended ? 0 : k->code;
    }
    return k;
  }
  void Wait(double seconds) override {
    if (waiting) {
      whole.push_back(Micros(BenchClock::now() - read));
      waiting = false;
    }
    SimKeyboard::Wait(seconds);
  }
  bool counting = false, waiting = false, shown = false;
  uint8_t expected = 0;
  int column = 8;  // where the key's echo is expected in the call field
  BenchClock::time_point read;
  std::vector<double> whole, echo;
  struct Times {
    std::vector<double> whole, echo;
  };
};

struct TimedDisplay : sim::SimDisplay {
  explicit TimedDisplay(TimedKeyboard& k) : keys(k) {}
  void Refresh(const TextScreen& s) override {
    if (keys.waiting && !keys.shown && keys.expected && s.At(20, keys.column).ch == keys.expected) {
      keys.echo.push_back(Micros(BenchClock::now() - keys.read));
      keys.shown = true;
    }
  }
  TimedKeyboard& keys;
};

// Types a call into the call field key by key, each key counted with the
// column its echo is expected in, then Esc (the field again, empty).
inline void TypeCountedCall(TimedKeyboard& keys, const std::string& call) {
  for (size_t i = 0; i < call.size(); ++i) {
    keys.Then([&keys, i] {
      keys.counting = true;
      keys.column = 8 + int(i);
    });
    keys.Type(std::string(1, call[i]));
  }
  keys.Then([&keys] { keys.counting = false; });
  keys.Type(Key::Char(27));
}

}  // namespace kelvor
