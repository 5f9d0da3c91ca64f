// The schedule form in the work area: frequency, call, date, time and grid,
// one schedule after another until Esc. The schedule being typed lives in
// the schedule file's record buffer.
#include "base/geo/grid.h"
#include "contest/core/calendar.h"
#include "contest/core/records.h"
#include "contest/core/wrappers.h"
#include "contest/core/zero_padded.h"
#include "screens/schedules/schedule_format.h"
#include "screens/schedules/schedule_key.h"
#include "screens/schedules/schedules.h"
#include "screens/ui/alert.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/command_table.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

// Each field function edits one value and returns the step to run next, and the loop in
// EnterSchedule follows it. kConfirm is reached from a grid that was accepted, kLeave from Esc.
enum class Step { kFrequency, kCall, kDate, kTime, kGrid, kConfirm, kLeave };

// The clock runs and function keys end every field; Up too, but for the
// frequency, the first.
constexpr int16_t kFlagsFrequency = field::kIdle | field::kFunctionKeys | field::kInList;
constexpr int16_t kFlagsText = field::kIdle | field::kFunctionKeys | field::kNavigation |
                               field::kUpper | field::kLetters | field::kInList;
constexpr int16_t kFlagsDigits =
    field::kIdle | field::kFunctionKeys | field::kNavigation | field::kInList;

// Each line is 38 characters long, so it also wipes what stood in columns 42 to 79. "Date" falls
// on column 62 and "Time" on 71, the columns where their values are written.
void ShowLabels(Program& p) {
  UseColour(p, Colour::kLabel);
  WriteAt(p, 19, 42, "Freq:               Date     Time     ");
  WriteAt(p, 20, 42, "Call:" + std::string(33, ' '));
  WriteAt(p, 21, 42, "Grid:" + std::string(33, ' '));
  UseColour(p, Colour::kValue);
  WriteAt(p, 22, 42, "Schedule contacts" + std::string(21, ' '));
}

// Empties the record and its values on the screen, while the labels stay. Date and time both 0
// mean "not chosen yet", which CallField looks for. The 28 blanks on row 20 reach column 75 and so
// cover call, date and time together.
void StartSchedule(Program& p) {
  ScheduleRecord& r = p.files.scheduleFile.record;
  r.frequency = 0;
  SetText(r.call, "");
  SetText(r.grid, "");
  r.date = 0;
  r.time = 0;
  UseColour(p, Colour::kValue);
  Blank(p, 19, 48, 14);
  Blank(p, 20, 48, 28);
  Blank(p, 21, 48, 4);
}

// An overflowing frequency ("%10368.10000") is wider than its 10 columns;
// the blanks up to the "Date" heading keep no digits of an earlier one.
void ClearFrequency(Program& p) { Blank(p, 19, 48, 14); }
void ShowFrequency(Program& p) {
  ClearFrequency(p);
  WriteAt(p, 19, 48, FrequencyDisplay(p.files.scheduleFile.record.frequency));
}
void ShowCall(Program& p) { WriteAt(p, 20, 48, GetText(p.files.scheduleFile.record.call)); }
void ShowDate(Program& p) {
  WriteAt(p, 20, 62, FormatDateTime(p.files.scheduleFile.record.date, "/", datetime::kDay));
}
void ShowTime(Program& p) {
  WriteAt(p, 20, 71, FormatDateTime(p.files.scheduleFile.record.time, ":", datetime::kHhmm));
}
void ShowGrid(Program& p) { WriteAt(p, 21, 48, GetText(p.files.scheduleFile.record.grid)); }

// The list works on the file; the form's record and position wait in a copy
// that the list may overwrite with a schedule handed back for changing.
void OpenList(Program& p, const std::string&) {
  // Edit in the list puts the chosen schedule into this copy, so after the copy goes back the
  // fields start from its values. Left any other way, the list gives the form its own values back.
  auto saved = p.files.scheduleFile;
  BrowseSchedules(p, saved);
  p.files.scheduleFile = saved;
  UseColour(p, Colour::kValue);
}

// F1 takes the field's own topic.
constexpr auto kCommands = std::to_array<Command<void (*)(Program& p, const std::string& topic)>>({
    {{exitcode::kF1, "Help", ""}, ShowHelp},
    {{exitcode::kF2, "Edit", help::kScheduleKeys}, OpenList},
});
// The bar is built from the same table that OtherExit searches, so the keys shown and the keys
// obeyed stay in step.
constexpr KeyBar kBar = BarOf<kCommands>(bar::kEdit);

// A field left other than by Enter: Esc leaves, Up goes back (where the
// field has a previous one), the commands stay; anything else is refused.
Step OtherExit(Program& p, int16_t code, Step here, Step previous, const char* helpKey) {
  if (code == exitcode::kEsc) return Step::kLeave;
  // The frequency names itself as its previous field, so Up is no way back there and goes on to
  // the command search below.
  if (code == exitcode::kUp && previous != here) return previous;
  if (const auto* command = FindCommand(kCommands, code)) {
    command->run(p, helpKey);
  } else {
    Alert(p, Beep::kError);
  }
  // The same field runs again and starts from the record, so text typed but not entered is
  // dropped, and a schedule taken from the list shows up at once.
  return here;
}

// Expects digits and does not check them. Leading zeros vanish ("0730" gives 730) and an empty
// text gives 0, so callers test the length themselves.
int32_t Number(const std::string& digits) {
  int32_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

// Every field: the edit bar drawn again, the value in Colour::kValue.
void EditScheduleField(Program& p, int16_t row, int16_t col, int16_t width,
                       const std::string& initial, int16_t flags, const std::string& list,
                       std::string& text, int16_t& code) {
  ShowKeyBar(p, kBar);
  UseColour(p, Colour::kValue);
  EditField(p, row, col, width, initial, text, flags, list, code);
}

Step FrequencyField(Program& p) {
  ScheduleRecord& r = p.files.scheduleFile.record;
  std::string text;
  int16_t code = 0;
  UseColour(p, Colour::kValue);
  ClearFrequency(p);
  EditScheduleField(p, 19, 48, 10, FrequencyFieldText(r.frequency), kFlagsFrequency,
                    "0123456789.", text, code);
  // Takes the number at the start of the text: "144.2.5" is stored as 144.2, and an empty field as
  // 0, which is accepted.
  if (code == exitcode::kEnter) r.frequency = LeadingNumber(text);
  // Runs for every exit, so the edited text gives way to the stored value. It comes before
  // OtherExit, whose list may draw another schedule here.
  ShowFrequency(p);
  if (code == exitcode::kEnter) return Step::kCall;
  return OtherExit(p, code, Step::kFrequency, Step::kFrequency, help::kScheduleFrequency);
}

Step CallField(Program& p) {
  ScheduleRecord& r = p.files.scheduleFile.record;
  std::string text;
  int16_t code = 0;
  EditScheduleField(p, 20, 48, 10, GetTrimmed(r.call), kFlagsText, "1234567890/", text, code);
  if (code == exitcode::kEnter) {
    if (text.empty()) {
      Alert(p, Beep::kError);
      return Step::kCall;
    }
    SetText(r.call, text);
    ShowCall(p);
    // Fills in the current UTC moment for a fresh schedule. One that already has a date keeps it
    // when the operator comes back to the call, even at time 0000.
    if (r.date + r.time == 0) {
      r.date = p.config.utcDate;
      r.time = p.config.utcTime;
    }
    // Eight characters of date and a blank put the time at column 71, just where ShowTime writes
    // it.
    WriteAt(p, 20, 62, ScheduleDateTime(r));
    return Step::kDate;
  }
  ShowCall(p);
  return OtherExit(p, code, Step::kCall, Step::kFrequency, help::kScheduleCall);
}

Step DateField(Program& p) {
  ScheduleRecord& r = p.files.scheduleFile.record;
  std::string text;
  int16_t code = 0;
  UseColour(p, Colour::kValue);
  // The date is shown 8 wide with its slashes but typed 6 wide, so the old text must go first or
  // its end would stay beside the field.
  Blank(p, 20, 62, 8);
  EditScheduleField(p, 20, 62, 6, ZeroPadded(DayToDate(r.date), 6), kFlagsDigits, "1234567890",
                    text, code);
  if (code == exitcode::kEnter) {
    int32_t v = Number(text);
    // Five digits are enough because a leading zero does not change the number. A date that comes
    // back from its day number as a different one is refused.
    if (text.size() < 5 || DayToDate(DateToDay(v)) != v) {
      Alert(p, Beep::kError);
      return Step::kDate;
    }
    r.date = DateToDay(v);
    ShowDate(p);
    return Step::kTime;
  }
  ShowDate(p);
  return OtherExit(p, code, Step::kDate, Step::kCall, help::kScheduleDate);
}

Step TimeField(Program& p) {
  ScheduleRecord& r = p.files.scheduleFile.record;
  std::string text;
  int16_t code = 0;
  UseColour(p, Colour::kValue);
  Blank(p, 20, 71, 5);
  EditScheduleField(p, 20, 71, 4, ZeroPadded(r.time, 4), kFlagsDigits, "1234567890", text, code);
  if (code == exitcode::kEnter) {
    if (text.size() < 3) {
      Alert(p, Beep::kError);
      return Step::kTime;
    }
    // The last two digits are the minutes and the rest the hours: "930" is 9 and 30 and is stored
    // as 930, while "2360" and "2400" are refused.
    int32_t hours = Number(text.substr(0, text.size() - 2));
    int32_t minutes = Number(text.substr(text.size() - 2));
    if (minutes > 59 || hours > 23) {
      Alert(p, Beep::kError);
      return Step::kTime;
    }
    r.time = int16_t(Number(text));
    ShowTime(p);
    return Step::kGrid;
  }
  ShowTime(p);
  return OtherExit(p, code, Step::kTime, Step::kDate, help::kScheduleTime);
}

Step GridField(Program& p) {
  ScheduleRecord& r = p.files.scheduleFile.record;
  std::string text;
  int16_t code = 0;
  EditScheduleField(p, 21, 48, 4, GetTrimmed(r.grid), kFlagsText, "1234567890", text, code);
  if (code == exitcode::kEnter) {
    // The grid may stay empty; otherwise it needs four characters that ValidGrid accepts.
    if (!text.empty() && (text.size() != 4 || !ValidGrid(text))) {
      Alert(p, Beep::kError);
      return Step::kGrid;
    }
    SetText(r.grid, text);
    ShowGrid(p);
    return Step::kConfirm;
  }
  ShowGrid(p);
  return OtherExit(p, code, Step::kGrid, Step::kTime, help::kScheduleGrid);
}

// Returns true when the next schedule starts, false for another pass
// through the fields with every value kept.
bool Confirm(Program& p) {
  int16_t answer = 0;
  UseColour(p, Colour::kPrompt);
  AskKey(p, "", "Schedule contact (" + kEnterSymbol + " ENTER or N)? ", "", "Nn\r", answer);
  UseColour(p, Colour::kValue);
  // The answer is the key's place in "Nn\r", counted from 1, so 3 is Enter.
  if (answer != 3) return false;
  std::string key = ScheduleKey(p.files.scheduleFile.record);
  int16_t length = kScheduleLength;
  const int16_t status = KeyOp(p.files.records, p.files.scheduleFile, op::kInsert, length, key, 0);
  // The key holds date, time and call, so a schedule differing just in frequency or grid counts as
  // a duplicate. The form still moves on to an empty schedule afterwards.
  if (status == status::kDuplicateKey) {
    UseColour(p, Colour::kPrompt);
    AskKey(p, "", "Contact already scheduled, press  " + kEnterSymbol + " ENTER  to continue. ",
           "", "", answer);
    UseColour(p, Colour::kValue);
  }
  return true;
}

}  // namespace

const KeyBar& ScheduleFormKeyBar() { return kBar; }

// Schedules are stored in Confirm alone, so Esc in a field drops the one being typed.
void EnterSchedule(Program& p) {
  ShowLabels(p);
  Step step = Step::kFrequency;
  StartSchedule(p);
  while (step != Step::kLeave) {
    switch (step) {
      case Step::kFrequency: step = FrequencyField(p); break;
      case Step::kCall: step = CallField(p); break;
      case Step::kDate: step = DateField(p); break;
      case Step::kTime: step = TimeField(p); break;
      case Step::kGrid: step = GridField(p); break;
      case Step::kConfirm:
        // Both answers lead back to the frequency; after N the record is not emptied, so the
        // fields offer the old values for correction.
        if (Confirm(p)) StartSchedule(p);
        step = Step::kFrequency;
        break;
      case Step::kLeave: break;
    }
  }
  UseColour(p, Colour::kLabel);
  for (int row = 19; row <= 22; ++row) Blank(p, row, 42, 38);
}

}  // namespace kelvor
