/*
 * Plays a test's script to the program on virtual time. The scripting calls append events to
 * script_; Wait works on the front one, which may move keys to ready_ for Read to hand out, move
 * the clock or run a test's check. Keyboard and speaker share one SimClock, so recorded tones line
 * up with typed keys.
 */
#include "base/platform/sim/sim_platform.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <ctime>

#include "base/platform/epoch_seconds.h"

namespace kelvor::sim {

// The simulated local clock has no zone of its own: its calendar times
// are taken as UTC.
LocalTime SimClock::Local() {
  std::time_t e = std::time_t(EpochSeconds(start_) + int64_t(std::floor(now_ - base_)));
  std::tm tm{};
  gmtime_r(&e, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                   tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

// Moving base_ along with start_ makes t the time now, while Seconds() runs on unbroken.
void SimClock::SetLocal(LocalTime t) {
  start_ = t;
  base_ = now_;
}

void SimClock::SleepUntil(double seconds) {
  if (seconds > now_) now_ = seconds;
}

void SimKeyboard::Type(Key k) { script_.push_back(Event{Event::kKey, {k}, {}, 0, {}}); }

void SimKeyboard::Type(const std::string& text) {
  for (unsigned char c : text) Type(Key::Char(c));
}

void SimKeyboard::TypeAhead(const std::vector<Key>& keys) {
  script_.push_back(Event{Event::kBurst, keys, {}, 0, {}});
}

void SimKeyboard::TypeAt(double seconds, Key k) {
  script_.push_back(Event{Event::kTimed, {k}, {}, seconds, {}});
}

void SimKeyboard::Press(ShiftState s) { script_.push_back(Event{Event::kShift, {}, s, 0, {}}); }

void SimKeyboard::Pause(double seconds) {
  script_.push_back(Event{Event::kPause, {}, {}, seconds, {}});
}

void SimKeyboard::TypeWhileBusy(Key k) { script_.push_back(Event{Event::kBusy, {k}, {}, 0, {}}); }

// Only the front event counts: a busy key behind other events stays unseen until those are used
// up. A key other than Ctrl-C goes to ready_, for a later Read.
bool SimKeyboard::TakeInterrupt() {
  if (script_.empty() || script_.front().kind != Event::kBusy) return false;
  const Key k = script_.front().keys.front();
  script_.pop_front();
  if (k == Key::Char(3)) {
    ++interruptsTaken;
    return true;
  }
  ready_.push_back(k);
  return false;
}

void SimKeyboard::Then(std::function<void()> check) {
  script_.push_back(Event{Event::kCall, {}, {}, 0, std::move(check)});
}

// Looks at the front only, so a timed key behind a pause comes late: at 1000, Pause(5) followed by
// a key for 1002 gives the key at 1005.
void SimKeyboard::ReleaseTimed() {
  while (!script_.empty() && script_.front().kind == Event::kTimed &&
         script_.front().seconds <= clock_.Seconds()) {
    ready_.push_back(script_.front().keys[0]);
    script_.pop_front();
  }
}

std::optional<Key> SimKeyboard::Read() {
  ReleaseTimed();
  if (ready_.empty()) {
    // A program that polls without ever waiting would spin forever here.
    if (++idleReads_ > 10'000'000)
      throw ScriptExhausted("program polls the keyboard without waiting");
    return std::nullopt;
  }
  idleReads_ = 0;
  Key k = ready_.front();
  ready_.pop_front();
  return k;
}

bool SimKeyboard::KeyWaiting() {
  ReleaseTimed();
  return !ready_.empty();
}

// May return early and without a key, so a caller that needs one has to loop.
void SimKeyboard::Wait(double seconds) {
  idleReads_ = 0;
  ReleaseTimed();
  if (!ready_.empty()) return;
  if (script_.empty())
    throw ScriptExhausted("the program waits for a key and the script has none left");
  Event& e = script_.front();
  switch (e.kind) {
    case Event::kKey:
    case Event::kBurst:
    case Event::kBusy:
      for (Key k : e.keys) ready_.push_back(k);
      script_.pop_front();
      return;
    case Event::kShift:
      shift_ = e.shift;
      script_.pop_front();
      return;
    case Event::kPause: {
      // A pause can span several waits: 5 seconds against Wait(2) go as 2, 2 and 1.
      double d = std::min(seconds, e.seconds);
      clock_.Advance(d);
      e.seconds -= d;
      if (e.seconds <= 1e-9) script_.pop_front();
      return;
    }
    case Event::kCall: {
      // Off the script before it runs, so a check that itself leads to Wait does not meet its own
      // event again.
      auto call = std::move(e.call);
      script_.pop_front();
      call();
      return;
    }
    case Event::kTimed: {
      // With a key for 1003 at 1000, Wait(2) stops at 1002 without it; the next Wait(2) moves 1
      // second and releases it.
      double d = std::min(seconds, e.seconds - clock_.Seconds());
      if (d > 0) clock_.Advance(d);
      ReleaseTimed();
      return;
    }
  }
}

void SimSpeaker::Tone(int hz, double seconds) {
  // Tones queue without moving the clock: two of 0.5 seconds asked for at 1000 start at 1000 and
  // 1000.5.
  double start = std::max(clock_.Seconds(), queueEnd_);
  tones.push_back({hz, start, seconds});
  queueEnd_ = start + seconds;
}

void SimSpeaker::Start(int hz, double maxSeconds) {
  if (running_) Stop();
  tones.push_back({hz, clock_.Seconds(), maxSeconds});
  running_ = true;
  maxEnd_ = clock_.Seconds() + maxSeconds;
}

void SimSpeaker::Stop() {
  if (!running_) return;
  running_ = false;
  ToneRecord& t = tones.back();
  t.seconds = std::min(clock_.Seconds(), maxEnd_) - t.start;
}

SimPrinter::SimPrinter() : news_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

SimPrinter::~SimPrinter() { close(news_); }

void SimPrinter::TakeNews() {
  uint64_t n = 0;
  ssize_t got = read(news_, &n, sizeof n);
  (void)got;  // nothing there: no news
}

void SimPrinter::Stall() {
  stalled_ = true;
  uint64_t one = 1;
  ssize_t told = write(news_, &one, sizeof one);
  (void)told;  // an eventfd that cannot count higher has news already
}

// A line leaves waiting only when printed, so after a stall Retry starts with the same one.
void SimPrinter::Pump() {
  while (!stalled_ && !waiting.empty()) {
    if (!ready) {
      Stall();
      return;
    }
    lines.push_back(waiting.front());
    waiting.pop_front();
  }
}

// The number, 1 for the first turn, is also in the reading, so an answer can be matched to its
// request.
uint32_t SimRotator::Turn(double azimuth) {
  turns.push_back(azimuth);
  const auto turn = uint32_t(turns.size());
  news_.Put(answering ? RotatorReading{true, azimuth_, true, turn} : RotatorReading{false, 0, false, turn});
  return turn;
}

void SimRotator::MoveTo(double azimuth, bool moving) {
  azimuth_ = azimuth;
  news_.Put({answering, answering ? azimuth : 0, answering && moving, uint32_t(turns.size())});
}

}  // namespace kelvor::sim
