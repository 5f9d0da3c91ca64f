// The single input routine of every screen, and the idle tick it runs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace kelvor {
class Program;

namespace field {
constexpr int16_t kUpper = 0x0001;
constexpr int16_t kLetters = 0x0004;   // "@", "A".."Z", blank
// A character that would not fit (the field full) gets the error beep and
// is not taken, instead of going nowhere or pushing the last one out.
constexpr int16_t kRefuseWhenFull = 0x0008;
constexpr int16_t kInList = 0x0040;
constexpr int16_t kNotInList = 0x0080;
constexpr int16_t kEndWhenFull = 0x0100;
constexpr int16_t kNavigation = 0x0200;
constexpr int16_t kFunctionKeys = 0x0400;
constexpr int16_t kIdle = 0x0800;
constexpr int16_t kAppend = 0x1000;
constexpr int16_t kNoShiftWatch = 0x2000;
// With kIdle: outside news for the field (Program::newsForField) ends the
// edit with exitcode::kNews while no key has been pressed in it.
constexpr int16_t kNews = 0x4000;
}  // namespace field

namespace exitcode {
constexpr int16_t kEnter = 0;
constexpr int16_t kFull = 1;
constexpr int16_t kEsc = 2;
constexpr int16_t kUp = 3;
constexpr int16_t kDown = 4;
constexpr int16_t kLeft = 5;
constexpr int16_t kRight = 6;
constexpr int16_t kPgUp = 7;
constexpr int16_t kPgDn = 8;
constexpr int16_t kNews = 9;  // only in fields with field::kNews
constexpr int16_t kF1 = 11;  // F1..F10 = 11..20
constexpr int16_t kShiftF1 = 21;
constexpr int16_t kCtrlF1 = 31;
constexpr int16_t kAltF1 = 41;

// Function key n (1..10) alone, or held with Shift, Ctrl or Alt.
constexpr int16_t F(int n) { return int16_t(kF1 + n - 1); }
constexpr int16_t ShiftF(int n) { return int16_t(kShiftF1 + n - 1); }
constexpr int16_t CtrlF(int n) { return int16_t(kCtrlF1 + n - 1); }
constexpr int16_t AltF(int n) { return int16_t(kAltF1 + n - 1); }
// Which function key (1..10) a code of F, ShiftF, CtrlF or AltF is.
constexpr int FunctionKeyNumber(int16_t code) { return (code - kF1) % 10 + 1; }
// F1..F10 and Alt-F1..Alt-F10 by name; they are what most screens take.
constexpr int16_t kF2 = F(2), kF3 = F(3), kF4 = F(4), kF5 = F(5), kF6 = F(6), kF7 = F(7),
                  kF8 = F(8), kF9 = F(9), kF10 = F(10);
constexpr int16_t kAltF2 = AltF(2), kAltF3 = AltF(3), kAltF4 = AltF(4), kAltF5 = AltF(5),
                  kAltF6 = AltF(6), kAltF7 = AltF(7), kAltF8 = AltF(8), kAltF9 = AltF(9),
                  kAltF10 = AltF(10);
// Any of the forty function-key codes.
constexpr bool IsFunctionKey(int16_t code) { return code >= kF1 && code <= kAltF10; }
}  // namespace exitcode

void EditField(Program& p, int16_t row, int16_t col, int16_t width,
               const std::string& initial, std::string& result, int16_t flags,
               const std::string& list, int16_t& exitCode);

// Told the field's text after keys changed it, once no key waits (typed-
// ahead keys are taken first) and the display shows what was typed: what
// it draws never delays the echo. The colour and the cursor are the
// field's again afterwards.
using FieldWatch = std::function<void(const std::string& text)>;
void EditField(Program& p, int16_t row, int16_t col, int16_t width,
               const std::string& initial, std::string& result, int16_t flags,
               const std::string& list, int16_t& exitCode, const FieldWatch& watch);

// Keeps the UTC clock and row 1 current; calls the schedule alarm when the
// minute changes. nextTick is the caller's idle reference in seconds.
void IdleTick(Program& p, int32_t& nextTick);

// The UTC time of day (hhmm) from the local clock and utcOffset.
int UtcNowHhmm(Program& p);
}  // namespace kelvor
