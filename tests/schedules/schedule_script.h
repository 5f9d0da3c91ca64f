// Scripting the schedule form and reading the schedule file in program
// tests.
#pragma once
#include <string>
#include <vector>

#include "support/harness.h"

namespace kelvor::test {

// Screen attributes of the default colour scheme: list lines and the
// highlighted line.
constexpr uint8_t kListLine = 0x1A;
constexpr uint8_t kListHighlight = 0xA1;

// 1 December 1991 (a Sunday), 14:05:00: the local and UTC start of most
// tests (the setup's offset is 0).
constexpr LocalTime kSunday1405 = {1991, 12, 1, 14, 5, 0};
// The local clock reads t when the program starts (set before Run).
inline void StartAt(Harness& h, LocalTime t) { h.sim.clock.SetLocal(t); }

// Types one schedule into the open form and confirms it. An empty date or
// time keeps what the form offers.
void TypeSchedule(Harness& h, const std::string& frequency, const std::string& call,
                  const std::string& date, const std::string& time, const std::string& grid = "");

// Every schedule in key order, read through a copy of the file's block so
// that the running program's position and record stay as they are.
std::vector<ScheduleRecord> Schedules(Program& p);
// Their calls, trimmed.
std::vector<std::string> ScheduleCalls(Program& p);

// The lines of the alarm window drawn at `top` with n lines.
std::vector<std::string> AlarmWindowLines(const Harness& h, int top, int n);

}  // namespace kelvor::test
