#include "schedules/schedule_script.h"

#include "contest/core/records.h"
#include "contest/core/wrappers.h"

namespace kelvor::test {

void TypeSchedule(Harness& h, const std::string& frequency, const std::string& call,
                  const std::string& date, const std::string& time, const std::string& grid) {
  for (const std::string* field : {&frequency, &call, &date, &time, &grid}) {
    h.Type(*field);
    h.Enter();
  }
  h.Enter();  // "Schedule contact (ENTER or N)? "
}

std::vector<ScheduleRecord> Schedules(Program& p) {
  std::vector<ScheduleRecord> all;
  KeyedFile<ScheduleRecord> file = p.files.scheduleFile;
  std::string key(16, ' ');
  int16_t length = 28, status = 0;
  status = RecordOp(p, file, op::kGetFirst, length, key, 0, 0);
  while (status == status::kOk) {
    all.push_back(file.record);
    status = RecordOp(p, file, op::kGetNext, length, key, 0, 0);
  }
  return all;
}

std::vector<std::string> ScheduleCalls(Program& p) {
  std::vector<std::string> calls;
  for (const ScheduleRecord& r : Schedules(p)) calls.push_back(GetTrimmed(r.call));
  return calls;
}

std::vector<std::string> AlarmWindowLines(const Harness& h, int top, int n) {
  std::vector<std::string> lines;
  for (int row = top + 1; row <= top + n; ++row) lines.push_back(h.Text(row, 11, 59));
  return lines;
}

}  // namespace kelvor::test
