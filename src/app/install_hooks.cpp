// Where the lower floors' hooks lead: the minute's schedule check and the
// storage message on row 24.
#include "app/startup.h"
#include "schedules/schedules.h"
#include "ui/storage_error.h"

namespace kelvor {

void InstallHooks(Program& p) {
  p.hooks.minute = [](Program& q) {
    int16_t mode = 0;
    CheckSchedules(q, mode);
  };
  p.hooks.storageError = ShowStorageError;
}

}  // namespace kelvor
