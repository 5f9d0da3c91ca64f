#include "screens/morse/key_line.h"

#include "contest/core/program.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {
// What a pause leaves for the work between characters: a screen refresh and
// a few keyboard reads take well under a millisecond.
constexpr double kWorkAllowance = 0.002;
// Lateness up to this is kept to the absolute time line (an element keyed
// late is that much shorter, and nothing drifts); later than this the
// program was stalled (suspended, a blocked terminal) and what follows is
// keyed in full from now rather than rushed to catch up.
constexpr double kStall = 0.02;
}  // namespace

KeyTimeline::KeyTimeline(Program& p)
    : origin_(p.dev.clock->Seconds()),
      rate_(p.switches.loopRate > 0 ? p.switches.loopRate : kCountsPerSecond) {}

double KeyTimeline::Deadline() const { return origin_ + double(counts_) / double(rate_); }

void KeyTimeline::Restart(double t) {
  origin_ = t;
  counts_ = 0;
  resume_ = false;
}

void KeyTimeline::CatchUp(double now) {
  if (now > Deadline() + (resume_ ? 0 : kStall)) Restart(now);
  resume_ = false;
}

void AwaitDeadline(Program& p, KeyTimeline& line) {
  line.CatchUp(p.dev.clock->Seconds());
  p.dev.clock->SleepUntil(line.Deadline());
}

void KeyLine(Program& p, KeyTimeline& line, int32_t count, int16_t on) {
  line.CatchUp(p.dev.clock->Seconds());
  if (on == kKeyDown) {
    p.dev.clock->SleepUntil(line.Deadline());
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

PunctualSpell::PunctualSpell(Program& p) : p_(p) { p_.dev.clock->Punctual(true); }
PunctualSpell::~PunctualSpell() { p_.dev.clock->Punctual(false); }

void KeyingSpan::Begin() {
  if (on_) return;
  p_.dev.clock->KeepCpuAwake(true);
  on_ = true;
}

void KeyingSpan::End() {
  if (!on_) return;
  p_.dev.clock->KeepCpuAwake(false);
  on_ = false;
}

void ShowNewKeyingProblem(Program& p, const std::string& before) {
  std::string now = p.dev.keyer->Problem();
  if (!now.empty() && now != before) WriteAt(p, 25, 1, now.substr(0, 80));
}

}  // namespace kelvor
