// The schedule alarm: once a minute, the schedules 15, 10, 5 and 1 minutes
// ahead and those due now (which leave the file); at start-up, every
// schedule already past. It runs in the middle of whatever field is being
// edited, so it hands back the schedule file's block, the colours, the
// cursor and every screen cell exactly as it found them.
//
// On a shared contest every workstation announces every schedule, "NOW!"
// included: a schedule due now stays in the file through its minute and
// leaves it at the workstation's next check after that, and the searches
// take no lock, so that no workstation waits for another's at the minute.
// Alone, the one due now is read under its lock and deleted at once; the
// lock goes with the check.
//
// The window comes up in the middle of typing, so it never takes a key
// meant for the field: it waits while a key is typed ahead or the operator
// has typed within the last moment, and a key pressed within the first
// moment after it came up was typed before the operator could have seen
// it. Such a key stays for the field, and the window waits again.
#include <vector>

#include "contest/core/wrappers.h"
#include "screens/schedules/schedule_format.h"
#include "screens/schedules/schedule_key.h"
#include "screens/schedules/schedules.h"
#include "screens/ui/alert.h"
#include "screens/ui/colour.h"
#include "screens/ui/draw_box.h"
#include "screens/ui/wait_key.h"

namespace kelvor {

namespace {

constexpr size_t kMaxLines = 16;
// Typing that paused this long has stopped: the window may come up.
constexpr double kQuietBefore = 1.0;
// A key within this much of the window coming up is no answer to it: the
// operator was still typing and had not seen it yet.
constexpr double kUnseenFor = 0.5;

struct Stage {
  int offset;  // minutes ahead
  const char* label;
};
constexpr Stage kStages[] = {
    {0, "NOW!    "}, {1, "in 1min "}, {5, "in 5min "}, {10, "in 10min"}, {15, "in 15min"},
};
constexpr const char* kMissed = "MISSED! ";

class AlarmSearch {
 public:
  explicit AlarmSearch(Program& p) : p_(p), shared_(p.files.records.Server() != nullptr) {}

  // The schedules at exactly one stage's minute; those due now are deleted
  // (on a shared contest once their minute is over).
  void RunStage(const Stage& stage) {
    const bool now = stage.offset == 0;
    const bool deleteNow = now && !shared_;
    const int16_t lock = deleteNow ? storeflag::kWaitLock : 0;
    ScheduleMoment target = MinutesAhead(p_.config.utcDate, p_.config.utcTime, stage.offset);
    std::string key = ScheduleKey(target.date, target.time, "");
    int16_t status = Read(op::kGetGreaterOrEqual, key, lock);
    while (status == status::kOk && Record().date == target.date &&
           Record().time == target.time) {
      Add(stage.label);
      if (deleteNow) {
        int16_t length = kScheduleLength;
        // One another workstation took out first is gone all the same.
        [[maybe_unused]] const int16_t deleted =
            DeleteRecord(p_.files.records, p_.files.scheduleFile, length, 0);
      } else if (now) {
        KeepAnnounced(Record());
      }
      status = Read(op::kGetNext, key, lock);
    }
    if (lock) {
      // The lock of the record read last (the first one after the minute)
      // is of no use to anyone now.
      int16_t length = kScheduleLength;
      [[maybe_unused]] const int16_t unlocked =
          UnlockRecords(p_.files.records, p_.files.scheduleFile, length, 0);
    }
  }

  // The schedules announced as due whose minute is over leave the file;
  // one another workstation has taken out already is simply gone.
  void RemovePastDue() {
    ScheduleRecord now{};
    now.date = p_.config.utcDate;
    now.time = p_.config.utcTime;
    std::vector<ScheduleRecord>& due = p_.outside.announcedDue;
    for (auto it = due.begin(); it != due.end();) {
      ScheduleRecord r = *it;
      SetText(r.call, "");
      if (CompareScheduleKeys(r, now) >= 0) {
        ++it;
        continue;
      }
      std::string key = ScheduleKey(*it);
      int16_t status = Read(op::kGetEqual, key, 0);
      if (status == status::kOk) {
        int16_t length = kScheduleLength;
        status = DeleteRecord(p_.files.records, p_.files.scheduleFile, length, 0);
      }
      // A server that cannot be reached leaves it for the next check.
      it = status == status::kOk || status == status::kKeyNotFound ? due.erase(it) : it + 1;
    }
  }

  // Every schedule up to and including the current minute; none deleted.
  void RunMissed() {
    ScheduleRecord now{};
    now.date = p_.config.utcDate;
    now.time = p_.config.utcTime;
    std::string key(kScheduleKeyLength, ' ');
    int16_t status = Read(op::kGetFirst, key, 0);
    while (status == status::kOk && !Later(Record(), now)) {
      Add(kMissed);
      status = Read(op::kGetNext, key, 0);
    }
  }

  std::vector<std::string> lines;

 private:
  const ScheduleRecord& Record() const { return p_.files.scheduleFile.record; }

  // Date and time only, compared as the key compares them.
  static bool Later(const ScheduleRecord& r, const ScheduleRecord& than) {
    ScheduleRecord a = r, b = than;
    SetText(a.call, "");
    SetText(b.call, "");
    return CompareScheduleKeys(a, b) > 0;
  }

  int16_t Read(int16_t operation, std::string& key, int16_t flags) {
    int16_t length = kScheduleLength;
    return RecordOp(p_, p_.files.scheduleFile, operation, length, key, 0, flags);
  }

  void Add(const char* label) { lines.push_back(AlarmLine(Record(), label)); }

  void KeepAnnounced(const ScheduleRecord& r) {
    for (const ScheduleRecord& kept : p_.outside.announcedDue)
      if (CompareScheduleKeys(kept, r) == 0) return;
    p_.outside.announcedDue.push_back(r);
  }

  Program& p_;
  const bool shared_;
};

// The window drawn with the lines waiting now; their number in `shown`.
struct AlarmWindow {
  int top = 0;
  std::vector<std::string> covered;
};
AlarmWindow DrawAlarmWindow(Program& p, size_t& shown) {
  AlarmWindow w{0, p.screen.alarmLines};
  shown = w.covered.size();
  const int n = int(shown) - 1;
  w.top = AlarmWindowTop(n);
  DrawBox(p, w.top, 9, n, 60, w.covered);
  return w;
}

// Draws the waiting window and sounds the alarm (once for a window, and
// again for lines a later minute adds while it waits). True once a key
// pressed after the first moment took it down; false when the operator
// typed on, the key left for the field and the window waiting.
bool ShowAlarmWindow(Program& p, size_t& shown) {
  const KeptColour colour(p);
  const CursorState cursor = p.screen.cells.cursor;
  p.screen.cells.cursor.visible = false;
  AlarmWindow w = DrawAlarmWindow(p, shown);
  if (!p.screen.alarmSounded) Alert(p, Beep::kScheduleAlarm);
  p.screen.alarmSounded = true;
  const bool seen = QuietFor(p, kUnseenFor);
  if (seen) {
    // The clock and the checks go on while it waits: a second at a time.
    while (QuietFor(p, 1.0)) {
      if (p.screen.alarmLines.size() == shown) continue;
      CloseBox(p, w.top, 9, w.covered);
      w = DrawAlarmWindow(p, shown);
      Alert(p, Beep::kScheduleAlarm);
    }
    WaitKey(p);  // the answer, dropped
  }
  CloseBox(p, w.top, 9, w.covered);
  p.screen.cells.cursor = cursor;
  return seen;
}

// The waits of the alarm go on with the minute's checks: one that finds
// the alarm up only adds its lines, which come in a window of their own
// once this one is taken down.
class AlarmUp {
 public:
  explicit AlarmUp(Program& p) : p_(p), first_(!p.screen.alarmOpen) { p_.screen.alarmOpen = true; }
  ~AlarmUp() {
    if (first_) p_.screen.alarmOpen = false;
  }
  AlarmUp(const AlarmUp&) = delete;
  AlarmUp& operator=(const AlarmUp&) = delete;
  bool First() const { return first_; }

 private:
  Program& p_;
  const bool first_;
};

void ShowLines(Program& p) {
  std::vector<std::string>& lines = p.screen.alarmLines;
  while (!lines.empty() && !p.dev.keyboard->KeyWaiting()) {
    size_t shown = 0;
    if (!ShowAlarmWindow(p, shown)) return;
    lines.erase(lines.begin() + 1, lines.begin() + long(shown));
    if (lines.size() == 1) lines.clear();  // the title alone
    p.screen.alarmSounded = false;
  }
}

void ShowWhenSeen(Program& p) {
  const AlarmUp up(p);
  if (up.First()) ShowLines(p);
}

}  // namespace

void ShowScheduleAlarm(Program& p) {
  const AlarmUp up(p);
  if (!up.First() || p.screen.alarmLines.empty() || !QuietFor(p, kQuietBefore)) return;
  ShowLines(p);
}

void CheckSchedules(Program& p, int16_t& mode) {
  const bool missed = mode != kMinuteCheck;
  mode = kMinuteCheck;

  const KeyedFile<ScheduleRecord> saved = p.files.scheduleFile;
  AlarmSearch search(p);
  if (missed) {
    search.RunMissed();
  } else {
    search.RemovePastDue();
    for (const Stage& stage : kStages) search.RunStage(stage);
  }
  p.files.scheduleFile = saved;

  // A window still waiting to be seen takes the new lines below its own.
  std::vector<std::string>& waiting = p.screen.alarmLines;
  for (std::string& line : search.lines) {
    if (waiting.empty()) waiting.push_back("Scheduled Contacts");
    if (waiting.size() - 1 < kMaxLines) waiting.push_back(std::move(line));
  }
  // At the start the operator is not typing an entry yet.
  if (missed)
    ShowWhenSeen(p);
  else
    ShowScheduleAlarm(p);
}

}  // namespace kelvor
