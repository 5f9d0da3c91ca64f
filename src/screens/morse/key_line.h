// The keying primitive. A KeyLine count n lasts n / loopRate seconds, laid
// end to end on one time line per sending run: every deadline is the start
// of the run plus the counts so far, so the sleeps' own errors never add up.
#pragma once
#include <cstdint>
#include <string>

namespace kelvor {
class Program;

// The counts per second that CalibrateTiming's count stands for.
constexpr int32_t kCountsPerSecond = 9'100'000;

class KeyTimeline {
 public:
  explicit KeyTimeline(Program& p);
  // Where the last KeyLine ends, in Clock seconds.
  double Deadline() const;
  // Moves the time line on by count.
  void Advance(int32_t count) { counts_ += count; }
  // Starts the time line afresh at t (after a stall, a carrier).
  void Restart(double t);
  // After waiting for something to send: the next element starts afresh
  // when it is keyed if the time line has run out by then, so it is keyed
  // in full, whatever was done before it (drawing the screen, keeping the
  // CPU awake). A new time line starts so too.
  void Resume() { resume_ = true; }
  // Before keying at now: starts afresh at now after a stall (or after
  // Resume, once the time line has run out).
  void CatchUp(double now);
  // loopRate, or kCountsPerSecond before the start-up has set it.
  int32_t Rate() const { return rate_; }

 private:
  double origin_;
  int64_t counts_ = 0;
  int32_t rate_;
  bool resume_ = true;
};

constexpr int16_t kKeyUp = 0;
constexpr int16_t kKeyDown = 1;
// on = kKeyDown: key down, hold for count, key up. Any other on: a pause of
// count with the line low. A pause hands control back a little before its end
// (the time the caller needs to draw the screen and read the keyboard
// between characters); the next key-down waits for the exact deadline.
void KeyLine(Program& p, KeyTimeline& line, int32_t count, int16_t on);

// Waits for the end of the time line: where the next key-down belongs.
// A time line far behind the clock (the program was stalled) starts afresh
// at the present, here and in KeyLine.
void AwaitDeadline(Program& p, KeyTimeline& line);

// Asks the clock to be punctual for the length of a sending run.
class PunctualSpell {
 public:
  explicit PunctualSpell(Program& p);
  ~PunctualSpell();
  PunctualSpell(const PunctualSpell&) = delete;
  PunctualSpell& operator=(const PunctualSpell&) = delete;

 private:
  Program& p_;
};

// Keeps the keying thread's CPU awake while elements are keyed, and only
// then: begun before a span's first key-down, ended after its last element.
// A stored message is one span; the keyboard sender keys one per run of
// characters typed ahead, so nothing is held while it waits for typing.
class KeyingSpan {
 public:
  explicit KeyingSpan(Program& p) : p_(p) {}
  ~KeyingSpan() { End(); }
  KeyingSpan(const KeyingSpan&) = delete;
  KeyingSpan& operator=(const KeyingSpan&) = delete;
  void Begin();  // a no-op while begun
  void End();    // a no-op while ended

 private:
  Program& p_;
  bool on_ = false;
};

// After a sending run: shows on row 25 a keying-line problem that was not
// there before it (an adapter unplugged during the contest), so that the
// operator knows the text did not go out.
void ShowNewKeyingProblem(Program& p, const std::string& before);

}  // namespace kelvor
