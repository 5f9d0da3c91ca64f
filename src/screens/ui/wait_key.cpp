#include "screens/ui/wait_key.h"

#include <algorithm>
#include <cmath>

#include "base/platform/event_sources.h"
#include "contest/core/program.h"
#include "screens/ui/edit_field.h"

namespace kelvor {

namespace {

// The work due while no key is typed: the clock's second and the news that
// has come. Returns how long the wait may sleep, at most `most`.
double ServeIdle(Program& p, int32_t& idleRef, double most) {
  if (!p.screen.loggingScreenUp) return most;
  if (p.dev.clock->Seconds() > idleRef) IdleTick(p, idleRef);
  if (p.dev.events) p.dev.events->Dispatch();
  // Just after the next second, as the field editor wakes.
  return std::clamp(idleRef - p.dev.clock->Seconds() + 0.01, 0.001, most);
}

bool Pending(Program& p) { return p.dev.events && p.dev.events->HasNews(); }

}  // namespace

KeyWait::KeyWait(Program& p) : p_(p) { ++p_.screen.keyWaits; }
KeyWait::~KeyWait() { --p_.screen.keyWaits; }

void DiscardTypedKeys(Program& p) {
  while (p.dev.keyboard->Read()) {
  }
}

Key WaitKey(Program& p) {
  const KeyWait waiting(p);
  int32_t idleRef = int32_t(std::lround(p.dev.clock->Seconds()));
  for (;;) {
    if (auto k = p.dev.keyboard->Read()) return *k;
    const double nap = ServeIdle(p, idleRef, 1.0);
    if (p.dev.keyboard->KeyWaiting() || (p.screen.loggingScreenUp && Pending(p))) continue;
    p.Present();
    p.dev.keyboard->Wait(nap);
  }
}

bool QuietFor(Program& p, double seconds) {
  const KeyWait waiting(p);
  int32_t idleRef = int32_t(std::lround(p.dev.clock->Seconds()));
  const double end = p.dev.clock->Seconds() + seconds;
  for (;;) {
    if (p.dev.keyboard->KeyWaiting()) return false;
    const double now = p.dev.clock->Seconds();
    if (now >= end) return true;
    const double nap = ServeIdle(p, idleRef, end - now);
    const double left = end - p.dev.clock->Seconds();
    if (p.dev.keyboard->KeyWaiting()) return false;
    if (left <= 0 || (p.screen.loggingScreenUp && Pending(p))) continue;
    p.Present();
    p.dev.keyboard->Wait(std::min(nap, left));
  }
}

}  // namespace kelvor
