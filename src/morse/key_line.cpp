#include "morse/key_line.h"

#include "app/program.h"

namespace kelvor {

namespace {
// What a pause leaves for the work between characters: a screen refresh and
// a few keyboard reads take well under a millisecond.
constexpr double kWorkAllowance = 0.002;
// A key-down this late is not sleep jitter but an idle spell or a stall: the
// element is keyed in full from now rather than cut short to catch up.
constexpr double kLateness = 0.001;
}  // namespace

KeyTimeline::KeyTimeline(Program& p)
    : origin_(p.dev.clock->Seconds()),
      rate_(p.loopRate > 0 ? double(p.loopRate) : double(kCountsPerSecond)) {}

double KeyTimeline::Deadline() const { return origin_ + double(counts_) / rate_; }

void KeyTimeline::Restart(double t) {
  origin_ = t;
  counts_ = 0;
}

void AwaitDeadline(Program& p, KeyTimeline& line) {
  double now = p.dev.clock->Seconds();
  if (now > line.Deadline() + kLateness) {
    line.Restart(now);
    return;
  }
  p.dev.clock->SleepUntil(line.Deadline());
}

void KeyLine(Program& p, KeyTimeline& line, int32_t count, int16_t on) {
  if (on == 1) {
    AwaitDeadline(p, line);
    p.dev.keyer->Set(true);
    line.Advance(count);
    p.dev.clock->SleepUntil(line.Deadline());
    p.dev.keyer->Set(false);
    return;
  }
  // Already low, so writing key-up early changes nothing on the line.
  line.Advance(count);
  p.dev.clock->SleepUntil(line.Deadline() - kWorkAllowance);
  p.dev.keyer->Set(false);
}

}  // namespace kelvor
