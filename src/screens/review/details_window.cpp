/*
 * Shows the details of one logged contact in a boxed window and edits them one field at a time.
 * The table built by Fields drives it: each entry has a label, a width, a function that turns the
 * stored value into text and one that checks typed text and stores it. EditDetails draws the box,
 * then loops over the table on a working copy and hands that copy back only once the last field is
 * taken. The box stays on the screen after either result, and CloseDetailsWindow needs the same
 * vector to remove it.
 */
#include "screens/review/details_window.h"

#include <functional>

#include "contest/core/band_plan.h"
#include "contest/core/printable_text.h"
#include "screens/ui/alert.h"
#include "screens/ui/colour.h"
#include "screens/ui/draw_box.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

constexpr int kTop = 4, kLeft = 42, kWidth = 34;
// Column 59. The 15 is the label width that Line pads to; change both together, or edited values
// leave the column of those first drawn.
constexpr int kValueCol = kLeft + 2 + 15;
constexpr int16_t kFlags = field::kIdle | field::kFunctionKeys | field::kNavigation | field::kUpper;

// The reverse of TakeSerial: 0 stands for a serial that is not known and shows as an empty field.
std::string Serial(int32_t n) { return n > 0 ? std::to_string(n) : std::string(); }

// A serial as typed: empty (not known) or 1..9999.
bool TakeSerial(const std::string& text, int32_t& serial) {
  if (text.empty()) {
    serial = 0;
    return true;
  }
  // The length is checked before the conversion, so std::stoi sees at most 9999 and can neither
  // overflow nor throw. Leading zeros pass, 0042 giving 42, but 0000 is refused below.
  if (text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const int32_t n = std::stoi(text);
  if (n < 1) return false;
  serial = n;
  return true;
}

// A locator as typed: empty, or a full locator inside the square the
// record holds.
bool TakeLocator(const std::string& text, const std::string& square, std::string& locator) {
  // The first four characters must equal the square: in FN31 the locator FN31PR can pass, FN32AA
  // cannot.
  if (!text.empty() && (!LocatorAccepted(text) || text.compare(0, 4, square) != 0)) return false;
  locator = text;
  return true;
}

// A take function that returns false must leave the details as they were, because EditDetails
// redraws the field from them after a refusal.
struct DetailField {
  const char* label;
  int width;
  std::function<std::string(const ContactDetails&)> text;
  // Takes the typed text into the details; false: not sound.
  std::function<bool(const std::string&, const QsoRecord&, ContactDetails&)> take;
};

// The place in this list is also the place on the screen: entry 0 stands on row 5, just under the
// top of the box, and entry 7 on row 12. A new entry moves the workstation lines down.
const std::vector<DetailField>& Fields() {
  static const std::vector<DetailField> fields = {
      {"Frequency MHz", 12,
       [](const ContactDetails& d) { return d.hz > 0 ? ExactMegahertz(d.hz) : std::string(); },
       [](const std::string& t, const QsoRecord& q, ContactDetails& d) {
         if (t.empty()) {
           d.hz = 0;
           return true;
         }
         // On the contact's band: a frequency outside it is no frequency
         // of this contact.
         const int64_t hz = ParseMegahertz(t);
         if (hz <= 0 || BandOfFrequency(hz) != q.band) return false;
         d.hz = hz;
         return true;
       }},
      {"Report sent", 8, [](const ContactDetails& d) { return d.reportSent; },
       [](const std::string& t, const QsoRecord&, ContactDetails& d) {
         if (!t.empty() && !ReportAccepted(t)) return false;
         d.reportSent = t;
         return true;
       }},
      {"Report rcvd", 8, [](const ContactDetails& d) { return d.reportReceived; },
       [](const std::string& t, const QsoRecord&, ContactDetails& d) {
         if (!t.empty() && !ReportAccepted(t)) return false;
         d.reportReceived = t;
         return true;
       }},
      {"Serial sent", 4, [](const ContactDetails& d) { return Serial(d.serialSent); },
       [](const std::string& t, const QsoRecord&, ContactDetails& d) {
         return TakeSerial(t, d.serialSent);
       }},
      {"Serial rcvd", 4, [](const ContactDetails& d) { return Serial(d.serialReceived); },
       [](const std::string& t, const QsoRecord&, ContactDetails& d) {
         return TakeSerial(t, d.serialReceived);
       }},
      {"Locator", 8, [](const ContactDetails& d) { return d.locator; },
       [](const std::string& t, const QsoRecord& q, ContactDetails& d) {
         return TakeLocator(t, GetTrimmed(q.grid), d.locator);
       }},
      {"Own locator", 8, [](const ContactDetails& d) { return d.ownLocator; },
       [](const std::string& t, const QsoRecord& q, ContactDetails& d) {
         return TakeLocator(t, GetTrimmed(q.stationGrid), d.ownLocator);
       }},
      {"Operator", 13, [](const ContactDetails& d) { return d.operatorCall; },
       [](const std::string& t, const QsoRecord&, ContactDetails& d) {
         const std::optional<std::string> call = OperatorCallOf(t);
         if (!call) return false;
         // What OperatorCallOf returns is stored, not the text as typed.
         d.operatorCall = *call;
         return true;
       }},
  };
  return fields;
}

std::string Line(const DetailField& f, const ContactDetails& d) {
  std::string label = f.label;
  label.resize(15, ' ');
  return label + f.text(d);
}

// Where the contact was logged, shown whole under its label (a host and
// a directory), in printable text; a name longer than the lines end in
// "...".
std::vector<std::string> WorkstationLines(const std::string& workstation) {
  constexpr size_t kText = kWidth, kMostLines = 3;
  if (workstation.empty()) return {};
  const std::string shown = PrintableText(workstation);
  std::vector<std::string> lines = {"Workstation"};
  // The heading is already in lines, so the limit lets three pieces of 34 characters follow it. A
  // name of 100 characters gives pieces of 34, 34 and 32.
  for (size_t at = 0; at < shown.size() && lines.size() <= kMostLines; at += kText)
    lines.push_back(shown.substr(at, kText));
  // Over 102 characters the third piece is full, so its last three can give way to the dots.
  if (shown.size() > kText * kMostLines) lines.back().replace(kText - 3, 3, "...");
  return lines;
}

void ShowValue(Program& p, size_t at, const ContactDetails& d) {
  const DetailField& f = Fields()[at];
  UseColour(p, Colour::kWindowText);
  // Blanked over the full width first, or a shorter value would leave the end of the longer one
  // standing.
  Blank(p, kTop + 1 + int(at), kValueCol, f.width);
  WriteAt(p, kTop + 1 + int(at), kValueCol, f.text(d));
}

}  // namespace

bool EditDetails(Program& p, const QsoRecord& q, ContactDetails& d,
                 std::vector<std::string>& covered) {
  const std::vector<DetailField>& fields = Fields();
  // The title comes first and is left out of the height given to DrawBox; the fields must follow
  // directly, since their rows are counted from the top of the box.
  covered = {"Contact details of " + GetTrimmed(q.call)};
  for (const DetailField& f : fields) covered.push_back(Line(f, d));
  for (const std::string& line : WorkstationLines(d.workstation)) covered.push_back(line);
  DrawBox(p, kTop, kLeft, int(covered.size()) - 1, kWidth, covered);
  // Edits go into this copy, so Esc can leave at any field with d untouched. It starts from all of
  // d, so what has no field here, such as the workstation, is carried through.
  ContactDetails taken = d;
  size_t at = 0;
  while (at < fields.size()) {
    const DetailField& f = fields[at];
    const int row = kTop + 1 + int(at);
    UseColour(p, Colour::kValue);
    p.form.helpKey = help::kLogBrowser;
    std::string text;
    int16_t code = 0;
    EditField(p, int16_t(row), int16_t(kValueCol), int16_t(f.width), f.text(taken), text, kFlags,
              "", code);
    if (code == exitcode::kEnter || code == exitcode::kDown) {
      const bool sound = f.take(text, q, taken);
      // Shows the value as stored: the new one in its standard form, or the former one after a
      // refusal.
      ShowValue(p, at, taken);
      if (sound) ++at;
      else Alert(p, Beep::kError);
      continue;
    }
    ShowValue(p, at, taken);
    if (code == exitcode::kEsc) return false;
    if (HelpOnlyCommand(p, code, help::kLogBrowser)) continue;
    if (code == exitcode::kUp && at > 0) --at;
    else Alert(p, Beep::kError);
  }
  d = taken;
  return true;
}

void CloseDetailsWindow(Program& p, const std::vector<std::string>& covered) {
  CloseBox(p, kTop, kLeft, covered);
}

}  // namespace kelvor
