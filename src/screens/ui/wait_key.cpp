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

}  // namespace kelvor
