// The operating modes, one row each. Everything the program stores, shows
// or writes about a mode is read from its row, so a new mode is a new row.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>

#include "base/platform/devices.h"

namespace kelvor {

// The numbers QsoRecord::mode stores.
namespace mode {
constexpr uint8_t kAm = 1;
constexpr uint8_t kFm = 2;
constexpr uint8_t kCw = 3;
constexpr uint8_t kSsb = 4;
// Digital modes (FT8, FT4, MSK144 ...): the contact's exact mode rides on
// its log text line (contest/core/digital_mode.h).
constexpr uint8_t kDig = 5;
}  // namespace mode

struct Mode {
  uint8_t number;
  const char* screen;            // three characters on the logging screen
  char logDigit;                 // the mode column of the log line
  const char* cabrillo;          // a Cabrillo QSO line's mode
  const char* cabrilloCategory;  // CATEGORY-MODE of a log in this mode alone
  const char* adif;              // ADIF MODE (DIG: when nothing tells the exact mode)
  RigMode rig;                   // the radio's reading that is this mode; kOther: none
  bool cycled;                   // the space bar steps through it without an option
};

// Table order is the order the space bar steps through.
inline constexpr Mode kModes[] = {
    {mode::kAm, "AM ", '1', "PH", "SSB", "AM", RigMode::kAM, true},
    {mode::kFm, "FM ", '2', "FM", "FM", "FM", RigMode::kFM, true},
    {mode::kCw, "CW ", '3', "CW", "CW", "CW", RigMode::kCW, true},
    {mode::kSsb, "SSB", '4', "PH", "SSB", "SSB", RigMode::kSSB, true},
    // In the cycle only with a digital-mode program to log from (--wsjtx).
    {mode::kDig, "DIG", '5', "DG", "DIGI", "FT8", RigMode::kOther, false},
};

// The row of a mode number; nullptr when no row has it.
const Mode* FindMode(int number);
// The row whose log-line digit is c; nullptr when none.
const Mode* ModeOfLogDigit(char c);
// The row the radio's reading stands for; nullptr for a reading no row
// has (data modes and the like, which the operator decides).
const Mode* ModeOfRig(RigMode rig);

// The screen text of a mode number; three blanks when no row has it.
std::string ModeText(int number);

// The modes the space bar steps through.
class ModeCycle {
 public:
  // Every mode whose row is marked cycled.
  static ModeCycle Standard();
  void Add(uint8_t number) { members_.set(number); }
  bool Has(uint8_t number) const { return members_.test(number); }

 private:
  std::bitset<256> members_;  // bit n: mode number n
};

// The mode after `number` in table order that is in the cycle, after the
// last the first; the cycle's first for a number no row has. An empty
// cycle leaves the number as it is.
uint8_t NextMode(uint8_t number, const ModeCycle& cycle);

}  // namespace kelvor
