// The simulated platform: scripted keys, a virtual clock that moves while
// the program waits, the cell buffer to read back, and recordings of every
// tone, key-line edge and printed line. Tests run the whole program on it.
#pragma once
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/platform/devices.h"
#include "base/platform/news_box.h"

namespace kelvor::sim {

// Thrown when the program waits for a key and the script has none left.
// Deliberately not a std::exception, so that no handler of the program
// takes it for a failure of its own.
struct ScriptExhausted {
  explicit ScriptExhausted(std::string m) : message(std::move(m)) {}
  const char* what() const { return message.c_str(); }
  std::string message;
};

class SimClock : public Clock {
 public:
  explicit SimClock(LocalTime start = {}) : start_(start) {}
  LocalTime Local() override;
  double Seconds() override { return now_; }
  void SleepUntil(double seconds) override;
  void Advance(double seconds) { now_ += seconds; }
  void SetLocal(LocalTime t);  // the local clock reads t now

 private:
  LocalTime start_;
  double base_ = 1000.0;  // Seconds() reading at which Local() == start_
  double now_ = 1000.0;
};

class SimKeyboard : public Keyboard {
 public:
  explicit SimKeyboard(SimClock& clock) : clock_(clock) {}
  std::optional<Key> Read() override;
  bool KeyWaiting() override;
  ShiftState Shift() override { return shift_; }
  void Wait(double seconds) override;

  // Script. Keys are typed one per wait of the program, in order.
  void Type(Key k);
  void Type(const std::string& text);  // characters; '\r' is Enter
  // Keys already typed ahead when the program next waits.
  void TypeAhead(const std::vector<Key>& keys);
  // A key pressed at a virtual time (also seen while the program is busy).
  void TypeAt(double seconds, Key k);
  void Press(ShiftState s);  // Ctrl/Alt press or release as the next event
  void Pause(double seconds);  // time passes, nothing typed
  // A key typed while the program waits for something else (a server's
  // answer): seen by TakeInterrupt then, or as a key at the next wait.
  void TypeWhileBusy(Key k);
  bool TakeInterrupt() override;
  // Ctrl-Cs the program took while it waited for something else.
  int interruptsTaken = 0;
  // Runs check when the program next waits at this point of the script
  // (tests look at the screen and files in the middle of a run).
  void Then(std::function<void()> check);
  bool Done() const { return script_.empty() && ready_.empty(); }

 private:
  struct Event {
    enum Kind { kKey, kBurst, kShift, kPause, kTimed, kCall, kBusy } kind;
    std::vector<Key> keys;
    ShiftState shift;
    double seconds = 0;
    std::function<void()> call;
  };
  void ReleaseTimed();

  SimClock& clock_;
  std::deque<Event> script_;
  std::deque<Key> ready_;
  ShiftState shift_;
  long idleReads_ = 0;
};

struct ToneRecord {
  int hz;
  double start;
  double seconds;
};

class SimSpeaker : public Speaker {
 public:
  explicit SimSpeaker(SimClock& clock) : clock_(clock) {}
  void Tone(int hz, double seconds) override;
  void Start(int hz, double maxSeconds) override;
  void Stop() override;
  std::vector<ToneRecord> tones;

 private:
  SimClock& clock_;
  double queueEnd_ = 0;
  bool running_ = false;
  double maxEnd_ = 0;
};

struct Edge {
  double time;
  bool down;
};

class SimKeyingLine : public KeyingLine {
 public:
  explicit SimKeyingLine(SimClock& clock) : clock_(clock) {}
  void Set(bool down) override { edges.push_back({clock_.Seconds(), down}); }
  std::vector<Edge> edges;

 private:
  SimClock& clock_;
};

// Prints at once while `ready`; a line queued while not ready stalls the
// queue until Retry (or Drop), as a printer out of paper does.
class SimPrinter : public Printer {
 public:
  SimPrinter();
  ~SimPrinter() override;
  SimPrinter(const SimPrinter&) = delete;
  SimPrinter& operator=(const SimPrinter&) = delete;

  void Queue(const std::string& line) override {
    waiting.push_back(line);
    Pump();
  }
  bool Stalled() override { return stalled_; }
  void Retry() override {
    stalled_ = false;
    Pump();
  }
  void Drop() override {
    waiting.clear();
    stalled_ = false;
  }
  size_t Waiting() override { return waiting.size(); }
  int NewsFd() override { return news_; }
  void TakeNews() override;
  // The printer stops now, as a real one is found to once it has taken
  // nothing for a while: printing stalls, with news.
  void Stall();

  bool ready = true;
  std::vector<std::string> lines;   // printed, in order
  std::deque<std::string> waiting;  // queued, not yet printed

 private:
  void Pump();
  int news_;
  bool stalled_ = false;
};

class SimShell : public Shell {
 public:
  void Run() override {
    ++runs;
    if (body) body();
  }
  int runs = 0;
  std::function<void()> body;  // what the "user" does in the shell
};

class SimDisplay : public Display {
 public:
  void Refresh(const TextScreen&) override { ++refreshes; }
  int VideoMode() override { return videoMode; }
  void Suspend() override { ++suspends; }
  void Resume() override { ++resumes; }
  int videoMode = kColourTextMode;
  int refreshes = 0, suspends = 0, resumes = 0;
};

// A radio the test tunes: each change is news on its descriptor, seen at
// the program's next Dispatch.
class SimRig : public Rig {
 public:
  int Descriptor() override { return news_.fd(); }
  RigReading Take() override { return news_.Take(); }
  void Tune(int64_t hz, RigMode mode) { news_.Put({true, hz, mode}); }
  void StopAnswering() { news_.Put({}); }

 private:
  NewsBox<RigReading> news_;
};

// A rotator the test moves: Turn records the azimuth asked for and answers
// at once from where the antenna is; MoveTo reports a new position.
class SimRotator : public Rotator {
 public:
  int Descriptor() override { return news_.fd(); }
  uint32_t Turn(double azimuth) override;
  RotatorReading Take() override { return news_.Take(); }
  void MoveTo(double azimuth, bool moving);
  bool answering = true;
  std::vector<double> turns;  // every azimuth asked for

 private:
  NewsBox<RotatorReading> news_;
  double azimuth_ = 0;
};

// Everything a simulated run needs, wired together.
struct SimPlatform {
  explicit SimPlatform(LocalTime start = {1991, 12, 1, 14, 5, 0})
      : clock(start), keyboard(clock), speaker(clock), keyer(clock) {}
  Devices devices() {
    return Devices{&display, &keyboard, &clock,  &speaker,
                   &keyer,   &printer,  &shell,  &events,
                   rigOn ? &rig : nullptr, rotatorOn ? &rotator : nullptr, wsjtx};
  }
  SimClock clock;
  SimKeyboard keyboard;
  SimSpeaker speaker;
  SimKeyingLine keyer;
  SimPrinter printer;
  SimShell shell;
  SimDisplay display;
  // Scripted news: a test Posts a source's id in a Then() step; sources
  // with real descriptors are seen at the program's next Dispatch.
  EventSources events;
  // The radio and the rotator are there only when a test switches them on.
  SimRig rig;
  SimRotator rotator;
  bool rigOn = false;
  bool rotatorOn = false;
  // A real UDP socket (a test binds one on the loopback): the datagrams of
  // a digital-mode program.
  UdpInbox* wsjtx = nullptr;
};

}  // namespace kelvor::sim
