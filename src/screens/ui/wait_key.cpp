#include "screens/ui/wait_key.h"

#include "contest/core/program.h"

namespace kelvor {

void DiscardTypedKeys(Program& p) {
  while (p.dev.keyboard->Read()) {
  }
}

Key WaitKey(Program& p) {
  for (;;) {
    if (auto k = p.dev.keyboard->Read()) return *k;
    p.Present();
    p.dev.keyboard->Wait(1.0);
  }
}

bool QuietFor(Program& p, double seconds) {
  const double end = p.dev.clock->Seconds() + seconds;
  for (;;) {
    if (p.dev.keyboard->KeyWaiting()) return false;
    const double now = p.dev.clock->Seconds();
    if (now >= end) return true;
    p.Present();
    p.dev.keyboard->Wait(end - now);
  }
}

}  // namespace kelvor
