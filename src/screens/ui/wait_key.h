// Waiting for one key outside a field (windows, the credits box). Every
// wait goes on serving the program's one loop as the field editor does:
// the idle tick (the header clock, the minute's schedule check) and the
// news of outside sources (other workstations' contacts), all woken by the
// same poll() as the keys.
#pragma once
#include <cstdint>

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

// Counts a question or window waiting for a key for as long as it lives
// (Screen::keyWaits).
class KeyWait {
 public:
  explicit KeyWait(Program& p);
  ~KeyWait();
  KeyWait(const KeyWait&) = delete;
  KeyWait& operator=(const KeyWait&) = delete;

 private:
  Program& p_;
};
}  // namespace kelvor
