// Where the lower floors' hooks lead: the minute's schedule check, the
// second's turn of the digital-mode contacts that wait and of an alarm
// window held back while the operator typed and of the copy kept for a
// start while the server is away, the storage
// message on row 24, and the printer and backup copies of each line the
// log text gets; and the logging screen's key bar, which the screens it
// opens put back.
#include "app/conveniences.h"
#include "app/digital_contacts.h"
#include "app/dispatcher.h"
#include "app/started_away.h"
#include "app/startup.h"
#include "app/station_glance.h"
#include "app/station_status.h"
#include "screens/schedules/schedules.h"
#include "screens/ui/storage_error.h"

namespace kelvor {

void InstallHooks(Program& p) {
  p.hooks.minute = [](Program& q) {
    int16_t mode = kMinuteCheck;
    CheckSchedules(q, mode);
    StationMinute(q);
  };
  p.hooks.second = [](Program& q) {
    DigitalContactsTick(q);
    ShowScheduleAlarm(q);
    StationGlanceSecond(q);
    KeepCopyNow(q);
  };
  p.hooks.storageError = ShowStorageError;
  p.hooks.copyLine = [](Program& q, const std::string& line) {
    PrintLogLine(q, line);
    BackupLogLine(q, line);
  };
  p.hooks.loggingKeyBar = &LoggingKeyBar();
}

}  // namespace kelvor
