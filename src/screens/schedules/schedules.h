#pragma once
#include <cstdint>
#include "contest/core/program.h"
#include "screens/ui/key_bar.h"

namespace kelvor {
void EnterSchedule(Program& p);    // F5
// F2 in the schedule form. The form passes the copy of the schedule file's
// block it saved before; Edit hands its schedule back by overwriting that
// copy's record. The one-argument form saves and restores the block itself.
void BrowseSchedules(Program& p);
void BrowseSchedules(Program& p, KeyedFile<ScheduleRecord>& saved);
// The bars of the form and of the list, from the tables their keys are
// dispatched by.
const KeyBar& ScheduleFormKeyBar();
const KeyBar& ScheduleListKeyBar();
// The two checks of CheckSchedules; mode comes back as kMinuteCheck.
constexpr int16_t kMinuteCheck = 0;  // the alarms of the minute, and what is past due goes
constexpr int16_t kMissedCheck = 1;  // the start-up's list of the schedules missed
// The window it finds waits while the operator types (ShowScheduleAlarm).
void CheckSchedules(Program& p, int16_t& mode);
// The alarm's window, if one waits and the keyboard has been quiet for a
// moment; called on each second of the idle tick.
void ShowScheduleAlarm(Program& p);
}  // namespace kelvor
