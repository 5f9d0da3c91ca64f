// The single input routine of every screen, and the idle tick it runs.
#pragma once
#include <cstdint>
#include <string>

namespace kelvor {
class Program;

namespace field {
constexpr int16_t kUpper = 0x0001;
constexpr int16_t kLetters = 0x0004;   // "@", "A".."Z", blank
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
}  // namespace exitcode

void EditField(Program& p, int16_t row, int16_t col, int16_t width,
               const std::string& initial, std::string& result, int16_t flags,
               const std::string& list, int16_t& exitCode);

// Keeps the UTC clock and row 1 current; calls the schedule alarm when the
// minute changes. nextTick is the caller's idle reference in seconds.
void IdleTick(Program& p, int32_t& nextTick);

// The UTC time of day (hhmm) from the local clock and utcOffset.
int UtcNowHhmm(Program& p);
}  // namespace kelvor
