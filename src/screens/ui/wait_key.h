// Waiting for one key outside a field (windows, the credits box).
#pragma once
#include "base/platform/keys.h"

namespace kelvor {
class Program;
// Reads and drops every key already typed.
void DiscardTypedKeys(Program& p);
// Waits for the next key and returns it.
Key WaitKey(Program& p);
}  // namespace kelvor
