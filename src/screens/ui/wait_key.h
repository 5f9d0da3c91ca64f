// Waiting for one key outside a field (windows, the credits box).
#pragma once
#include "base/platform/keys.h"

namespace kelvor {
class Program;
// Reads and drops every key already typed.
void DiscardTypedKeys(Program& p);
// Waits for the next key and returns it.
Key WaitKey(Program& p);
// Waits until a key is typed or `seconds` have passed, taking none: true
// when none was typed.
bool QuietFor(Program& p, double seconds);
}  // namespace kelvor
