/*
 * Draws the six fields of a contact and runs the keyboard edit that changes them in a QsoRecord.
 * EditContact walks kOrder: for each field it takes the place and flags from kLooks, starts the
 * edit from FormFieldText, hands the typed text to TakeFormField and redraws from the record with
 * ShowFormField. The mode goes another way, stepped by the space bar in a working copy until Enter
 * or Down. Accepted values go into the caller's record at once, so fields taken before Esc stay
 * changed.
 */
#include "screens/review/contact_form.h"

#include <cstdlib>

#include "base/geo/grid.h"
#include "contest/core/calendar.h"
#include "contest/core/modes.h"
#include "contest/core/zero_padded.h"
#include "screens/ui/alert.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

// Every field: idle tick on, function keys and Up/Down end the edit.
constexpr int16_t kFormFlags = field::kIdle | field::kFunctionKeys | field::kNavigation;
const char* const kDigits = "1234567890";

// LookOf indexes this by the number of the FormField, so the rows must stay in the order of the
// enum. Date and time blank more cells than they edit: a date with its slashes takes 8 cells
// against 6 digits, a time with its colon 5 against 4.
const FormFieldLook kLooks[] = {
    {19, 8, 1, 0, kFormFlags | field::kUpper | field::kInList, kBandCodes.data(),
     help::kBandField},
    // The space bar fills the one-character field, which ends it.
    {19, 28, 1, 0, kFormFlags | field::kEndWhenFull | field::kInList, " ", help::kModeField},
    {20, 8, 10, 0, kFormFlags | field::kUpper | field::kLetters | field::kInList, "1234567890/",
     help::kCallField},
    {21, 22, 6, 8, kFormFlags | field::kInList, kDigits, help::kDateField},
    {21, 31, 4, 5, kFormFlags | field::kInList, kDigits, help::kTimeField},
    {21, 8, 4, 0, kFormFlags | field::kUpper | field::kLetters | field::kInList, kDigits,
     help::kGridField},
};

constexpr FormField kOrder[] = {FormField::kBand, FormField::kMode, FormField::kCall,
                                FormField::kDate, FormField::kTime, FormField::kGrid};

}  // namespace

const FormFieldLook& LookOf(FormField f) { return kLooks[int(f)]; }

void ShowFormField(Program& p, FormField f, const QsoRecord& q) {
  const FormFieldLook& at = LookOf(f);
  switch (f) {
    case FormField::kBand:
      WriteAt(p, at.row, at.col, std::string(1, q.band));
      WriteAt(p, at.row, at.col + 4, BandText(BandIndex(q.band)));
      break;
    case FormField::kMode: WriteAt(p, at.row, at.col, ModeText(q.mode)); break;
    case FormField::kCall: WriteAt(p, at.row, at.col, GetText(q.call)); break;
    case FormField::kDate:
      WriteAt(p, at.row, at.col, FormatDateTime(q.date, "/", datetime::kDay));
      break;
    case FormField::kTime:
      WriteAt(p, at.row, at.col, FormatDateTime(q.time, ":", datetime::kHhmm));
      break;
    case FormField::kGrid: WriteAt(p, at.row, at.col, GetText(q.grid)); break;
  }
}

// Date and time come without separators, padded with zeros to the width of the field: a stored
// time of 930 is edited as 0930.
std::string FormFieldText(FormField f, const QsoRecord& q) {
  switch (f) {
    case FormField::kBand: return std::string(1, q.band);
    case FormField::kMode: return ModeText(q.mode).substr(0, 1);  // the field keeps its first character
    case FormField::kCall: return GetTrimmed(q.call);
    case FormField::kDate: return ZeroPadded(DayToDate(q.date), 6);
    case FormField::kTime: return ZeroPadded(q.time, 4);
    case FormField::kGrid: return GetTrimmed(q.grid);
  }
  return {};
}

Taken TakeFormField(FormField f, std::string text, QsoRecord& q) {
  switch (f) {
    case FormField::kBand:
      if (text.size() != 1) return Taken::kRefused;
      q.band = text[0];
      return Taken::kYes;
    case FormField::kMode:
      return Taken::kRefused;
    case FormField::kCall:
      CheckCall(text);
      // Tested after CheckCall, so it covers a blank entry as well as a call that CheckCall leaves
      // empty.
      if (text.empty()) return Taken::kRefused;
      SetText(q.call, text);
      return Taken::kYes;
    case FormField::kDate: {
      // Five digits allow a one-digit month; the day must exist.
      const int32_t mmddyy = text.size() >= 5 ? int32_t(std::atol(text.c_str())) : -1;
      const int32_t day = mmddyy >= 0 ? DateToDay(mmddyy) : 0;
      // The round trip through the day number shows that the date exists: 70424 comes back as
      // 70424, while 23024 (February 30) cannot come back unchanged and is refused.
      if (mmddyy < 0 || DayToDate(day) != mmddyy) return Taken::kRefused;
      q.date = day;
      return Taken::kYes;
    }
    case FormField::kTime: {
      // One or two digits are not stored and bring no beep. Three are read with a one-digit hour,
      // so 930 is 9:30.
      if (text.size() < 3) return Taken::kAgain;
      const int hhmm = std::atoi(text.c_str());
      // 2360 fails on the minutes and 2400 on the hour; 2359 is the latest time taken.
      if (hhmm % 100 > 59 || hhmm / 100 > 23) return Taken::kRefused;
      q.time = int16_t(hhmm);
      return Taken::kYes;
    }
    case FormField::kGrid:
      if (!ValidGrid(text)) return Taken::kRefused;
      SetText(q.grid, text);
      return Taken::kYes;
  }
  return Taken::kRefused;
}

bool EditContact(Program& p, QsoRecord& q) {
  UseColour(p, Colour::kValue);
  for (FormField f : kOrder) ShowFormField(p, f, q);
  size_t at = 0;
  // The mode being stepped through stays apart from q until Enter or Down, so that another key can
  // drop it.
  uint8_t workingMode = q.mode;
  while (at < std::size(kOrder)) {
    const FormField f = kOrder[at];
    const FormFieldLook& look = LookOf(f);
    UseColour(p, Colour::kValue);
    p.form.helpKey = look.helpKey;
    if (look.blank > 0) Blank(p, look.row, look.col, look.blank);
    // A copy with the working mode lets the drawing and the starting text show the stepped mode
    // while q still holds the old one.
    QsoRecord shown = q;
    shown.mode = workingMode;
    if (f == FormField::kMode) ShowFormField(p, f, shown);
    std::string text;
    int16_t code = 0;
    EditField(p, int16_t(look.row), int16_t(look.col), int16_t(look.width), FormFieldText(f, shown),
              text, look.flags, look.list, code);
    // Only the mode field has kEndWhenFull. The loop comes back to the same field, which is
    // redrawn with the new mode.
    if (f == FormField::kMode && code == exitcode::kFull) {  // the space bar: the next mode
      workingMode = NextMode(workingMode, ModeCycle::Standard());
      continue;
    }
    if (code == exitcode::kEnter || code == exitcode::kDown) {
      Taken taken = Taken::kYes;
      if (f == FormField::kMode) {
        if (FindMode(workingMode)) q.mode = workingMode;
        else taken = Taken::kRefused;
      } else {
        taken = TakeFormField(f, text, q);
      }
      // Redrawn from q, so a refused entry gives way to the value held before.
      ShowFormField(p, f, q);
      if (taken == Taken::kRefused) Alert(p, Beep::kError);
      // kAgain meets neither test: no beep, and the same field is edited again.
      if (taken == Taken::kYes) ++at;
      continue;
    }
    ShowFormField(p, f, q);
    workingMode = q.mode;
    if (code == exitcode::kEsc) return false;
    if (HelpOnlyCommand(p, code, look.helpKey)) continue;
    if (code == exitcode::kUp && at > 0) {
      --at;
    } else {
      // Up on the first field ends here, as does a key that nothing above handled.
      Alert(p, Beep::kError);
    }
  }
  return true;
}

void ShowDuplicateContact(Program& p, const QsoRecord& stored) {
  UseColour(p, Colour::kPrompt);
  const std::string line1 = GetTrimmed(stored.call) + " worked on " +
                            FormatDateTime(stored.date, "/", datetime::kDay) + " at " +
                            FormatDateTime(stored.time, ":", datetime::kHhmm) + ".";
  int16_t answer = 0;
  AskKey(p, line1, "Duplicate, press  " + kEnterSymbol + " ENTER  to continue. ", "", "", answer);
  UseColour(p, Colour::kPrevious);
}

}  // namespace kelvor
