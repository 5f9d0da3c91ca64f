// The log browser (F2): the contacts of the current station grid in key-0
// order, twelve lines a page with one line of overlap, and a highlight.
// F2 corrects the highlighted contact in the logging form's fields, F3
// deletes it, F4 shows its details and corrects them, all through the
// contest-log service.
#include <algorithm>
#include <array>
#include <cstring>

#include "contest/core/calendar.h"
#include "contest/core/log_reads.h"
#include "contest/core/modes.h"
#include "contest/core/wrappers.h"
#include "contest/core/zero_padded.h"
#include "contest/logbook/details_steps.h"
#include "contest/logbook/logbook.h"
#include "screens/review/contact_form.h"
#include "screens/review/details_window.h"
#include "screens/review/distance_table.h"
#include "screens/review/give_back_panel.h"
#include "screens/review/log_review.h"
#include "screens/review/main_screen.h"
#include "screens/ui/alert.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/command_table.h"
#include "screens/ui/draw_box.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/log_report.h"
#include "screens/ui/pager.h"
#include "screens/ui/panel.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

constexpr int kLines = kPageLines;
// The logging form's rows, kept while a correction uses them.
constexpr int kFormTop = 19, kFormBottom = 21, kFormWidth = 41;

std::string BrowseLine(const QsoRecord& r) {
  return std::string(1, r.band) + " " + ModeText(r.mode) + " " + GetText(r.stationState) + " " +
         GetText(r.grid) + " " + GetText(r.call) + " " + ZeroPadded(DayToDate(r.date), 6) + " " +
         ZeroPadded(r.time, 4);
}

// Under distance rules the exchange in place of the state, grid and date:
// band, mode, call, the other's locator, the serials sent and received,
// the time (37 characters, the page's width; a serial past 999 pushes the
// time's last digit off).
std::string ExchangeLine(const QsoRecord& r, const ContactDetails& d) {
  auto serial = [](int32_t n, size_t width) {
    std::string text = n > 0 ? ZeroPadded(n, 3) : std::string();
    if (text.size() < width) text.resize(width, ' ');
    return text;
  };
  std::string locator = d.locator.empty() ? GetTrimmed(r.grid) : d.locator;
  locator.resize(6, ' ');
  const std::string line = std::string(1, r.band) + " " + ModeText(r.mode) + " " + GetText(r.call) +
                           " " + locator + " " + serial(d.serialSent, 3) + " " +
                           serial(d.serialReceived, 4) + " " + ZeroPadded(r.time, 4);
  return line.substr(0, kPageWidth);
}

bool SameContact(const QsoRecord& a, const QsoRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The cells of the logging form, put back as they were when the browser
// took it for a correction: the contact being entered looks untouched.
class KeptForm {
 public:
  explicit KeptForm(Program& p) : p_(p) {
    for (int row = kFormTop; row <= kFormBottom; ++row) {
      rows_[size_t(row - kFormTop)].assign(2 * kFormWidth, ' ');
      GetCells(p_, row, 1, rows_[size_t(row - kFormTop)]);
    }
  }
  ~KeptForm() {
    for (int row = kFormTop; row <= kFormBottom; ++row)
      PutCells(p_, row, 1, rows_[size_t(row - kFormTop)]);
  }

 private:
  Program& p_;
  std::array<std::string, kFormBottom - kFormTop + 1> rows_;
};

class Browser {
 public:
  explicit Browser(Program& p)
      : p_(p), station_(StationGrid(p)), exchange_(RulesOf(p.config).distanceScoring) {}
  static const KeyBar& Bar() { return kBar; }

  void Run() {
    std::string key = Padded(station_, 19);
    int16_t status = ReadLog(p_, op::kGetGreaterOrEqual, key, logkey::kSquare);
    if (status != status::kOk && status != status::kEndOfFile) {
      ReportStorageFailure(p_, status);
      return;
    }
    if (status == status::kEndOfFile || !Own(key)) {
      Alert(p_, Beep::kError);  // nothing logged from this station grid
      return;
    }
    ShowKeyBar(p_, kBar);
    page_[0] = p_.files.logFile.Record();
    last_ = 0;
    earlier_ = false;
    cut_ = true;  // until the fill below completes the page
    BlankPanel(p_);
    WriteAt(p_, 3, 43, "Band  ST Grid Call       Date   Time");
    FillNext();
    Draw();
    Browse();
    GiveBackPanel(p_);
  }

 private:
  enum class After { kStay, kLeave };

  bool Own(const std::string& key) const { return key.compare(0, 4, station_) == 0; }

  // Starts the page with the record on the last filled line. A failed
  // read keeps the page as it was; one later in the page ends it there.
  void FillNext() {
    std::string key = LogKey0(page_[last_]);
    int16_t status = ReadLog(p_, op::kGetEqual, key, logkey::kSquare);
    if (status != status::kOk) {
      failure_ = status;
      return;
    }
    std::array<QsoRecord, kLines> fresh{};
    fresh[0] = p_.files.logFile.Record();
    int last = 0;
    int16_t failure = status::kOk;
    for (int line = 1; line < kLines; ++line) {
      status = ReadLog(p_, op::kGetNext, key, logkey::kSquare);
      if (status == status::kEndOfFile || (status == status::kOk && !Own(key))) break;
      if (status != status::kOk) {
        failure = status;
        break;
      }
      fresh[line] = p_.files.logFile.Record();
      last = line;
    }
    earlier_ = earlier_ || last_ > 0;  // the old page's lines before its last
    page_ = fresh;
    last_ = last;
    cut_ = failure != status::kOk;
    failure_ = failure;
    highlight_ = 0;
    previous_ = -1;
  }

  // The eleven records before line 0, then line 0's record on line 11.
  // Fewer before it (a page placed around a corrected contact, or records
  // another workstation removed): the first page, with the highlight on
  // the record that was on line 0.
  void FillPrevious() {
    const QsoRecord first = page_[0];
    std::string key = LogKey0(first);
    int16_t status = ReadLog(p_, op::kGetEqual, key, logkey::kSquare);
    if (status != status::kOk) {
      failure_ = status;
      return;
    }
    std::array<QsoRecord, kLines> fresh{};
    fresh[kLines - 1] = p_.files.logFile.Record();
    for (int line = kLines - 2; line >= 0; --line) {
      status = ReadLog(p_, op::kGetPrevious, key, logkey::kSquare);
      if (status == status::kEndOfFile || (status == status::kOk && !Own(key))) {
        if (!FillFirst()) return;
        for (int l = 0; l <= last_; ++l)
          if (SameContact(page_[l], first)) highlight_ = l;
        return;
      }
      if (status != status::kOk) {
        failure_ = status;
        return;
      }
      fresh[line] = p_.files.logFile.Record();
    }
    page_ = fresh;
    last_ = kLines - 1;
    earlier_ = RecordBefore(page_[0]);
    cut_ = false;
    highlight_ = kLines - 1;
    previous_ = -1;
  }

  bool FillFirst() {
    std::string key = Padded(station_, 19);
    int16_t status = ReadLog(p_, op::kGetGreaterOrEqual, key, logkey::kSquare);
    if (status != status::kOk || !Own(key)) {
      if (status != status::kEndOfFile && status != status::kOk) failure_ = status;
      return false;
    }
    page_[0] = p_.files.logFile.Record();
    last_ = 0;
    earlier_ = false;
    FillNext();
    return true;
  }

  // Whether the station grid has a record before q in key order.
  bool RecordBefore(const QsoRecord& q) {
    std::string key = LogKey0(q);
    if (ReadLog(p_, op::kGetEqual, key, logkey::kSquare) != status::kOk) return false;
    return ReadLog(p_, op::kGetPrevious, key, logkey::kSquare) == status::kOk && Own(key);
  }

  // The page again after a change of the log, with the highlight on
  // `target` (the corrected contact, or the line a deleted one had): from
  // the same first line while that contact is there and the target falls
  // in the page, else around the target at the line it had.
  bool ShowAgain(const QsoRecord& target, bool gone, int line) {
    std::string key = LogKey0(page_[0]);
    if (!SameContact(page_[0], target) && ReadLog(p_, op::kGetEqual, key, logkey::kSquare) == status::kOk) {
      last_ = 0;
      FillNext();
      int found = gone ? std::min(line, last_) : -1;
      for (int l = 0; l <= last_ && found < 0; ++l)
        if (SameContact(page_[l], target)) found = l;
      if (found >= 0) {
        highlight_ = found;
        Draw();
        return true;
      }
    }
    return PlaceAround(target, line);
  }

  // The page around the contact `near` (or, when it has gone, the next
  // one of the station grid, else the one before it) with that contact on
  // line `line` if enough records come before it. False when the station
  // grid has no contact left.
  bool PlaceAround(const QsoRecord& near, int line) {
    std::string key = LogKey0(near);
    int16_t status = ReadLog(p_, op::kGetGreaterOrEqual, key, logkey::kSquare);
    if (status != status::kOk || !Own(key)) {
      key = LogKey0(near);
      status = ReadLog(p_, op::kGetLess, key, logkey::kSquare);
      if (status != status::kOk || !Own(key)) return false;
    }
    const QsoRecord target = p_.files.logFile.Record();
    QsoRecord first = target;
    int before = 0;
    // One read more than the lines before it: whether a page comes earlier.
    bool more = false;
    while (ReadLog(p_, op::kGetPrevious, key, logkey::kSquare) == status::kOk && Own(key)) {
      if (before == line) {
        more = true;
        break;
      }
      first = p_.files.logFile.Record();
      ++before;
    }
    page_[0] = first;
    last_ = 0;
    earlier_ = more;
    FillNext();
    highlight_ = std::min(before, last_);
    Draw();
    return true;
  }

  void Draw() {
    std::vector<std::string> lines;
    for (int line = 0; line <= last_; ++line) lines.push_back(Line(page_[line]));
    DrawPage(p_, lines, cut_ ? "" : "<END OF LOG FILE>");
  }

  void Highlight() {
    DrawPageLine(p_, highlight_, Line(page_[highlight_]), true);
    if (previous_ >= 0 && previous_ != highlight_)
      DrawPageLine(p_, previous_, Line(page_[previous_]), false);
    previous_ = -1;
  }

  void MoveTo(int line) {
    previous_ = highlight_;
    highlight_ = line;
  }

  void NextPage() {
    FillNext();
    Draw();
  }

  void PreviousPage() {
    FillPrevious();
    Draw();
  }

  bool Confirmed(const std::string& question) {
    UseColour(p_, Colour::kPrompt);
    int16_t answer = 0;
    AskKey(p_, "", question, "N", "YyNn", answer);
    return answer == 1 || answer == 2;
  }

  // What came of a change of the log: the score table after it, or the
  // message (and the end of the run when its counts were lost, as after
  // logging).
  void Shown(const LogReport& r) {
    switch (r.outcome) {
      case LogOutcome::kLogged:
        ForgetDistances(p_);  // a correction may keep the contact's key
        ShowScoreTable(p_);
        return;
      case LogOutcome::kDuplicate:
        ShowDuplicateContact(p_, r.stored);
        return;
      case LogOutcome::kRefused:
        Alert(p_, Beep::kError);
        return;
      case LogOutcome::kHeld:
      case LogOutcome::kFailed:
        break;
    }
    ShowLogFailure(p_, r);
  }

  // The highlighted contact into the logging form; Y replaces it.
  After Correct() {
    const QsoRecord old = page_[highlight_];
    QsoRecord now = old;
    {
      KeptForm kept(p_);
      ShowKeyBar(p_, bar::kHelpOnly);
      const bool edited = EditContact(p_, now) && Confirmed("Correct this contact? (Y/N) ");
      if (!edited) now = old;
      if (!SameContact(now, old)) {
        const LogReport r = CorrectContact(p_.logbook, old, now);
        Shown(r);
        if (r.outcome != LogOutcome::kLogged) now = old;
      }
    }
    ShowKeyBar(p_, kBar);
    if (ShowAgain(now, false, highlight_)) return After::kStay;
    Alert(p_, Beep::kError);
    return After::kLeave;
  }

  // The highlighted contact's details in a window over the page; Y after
  // the last field replaces them (the record stays as it is).
  After Details() {
    const QsoRecord q = page_[highlight_];
    ContactDetails was;
    if (const int16_t st = ReadDetails(p_.logbook, q, was); st != status::kOk) {
      ReportStorageFailure(p_, st);
      return After::kStay;
    }
    ContactDetails now = was;
    std::vector<std::string> covered;
    ShowKeyBar(p_, bar::kHelpOnly);
    const bool edited =
        EditDetails(p_, q, now, covered) && Confirmed("Correct these details? (Y/N) ");
    CloseDetailsWindow(p_, covered);
    if (edited && !(now == was)) Shown(CorrectContact(p_.logbook, q, q, &now));
    ShowKeyBar(p_, kBar);
    if (ShowAgain(q, false, highlight_)) return After::kStay;
    Alert(p_, Beep::kError);
    return After::kLeave;
  }

  // The highlighted contact out of the log; the browser stays on its
  // neighbour, or leaves with the error beep when none is left.
  After Delete() {
    if (!Confirmed("Delete this contact? (Y/N) ")) return After::kStay;
    const QsoRecord old = page_[highlight_];
    const LogReport r = DeleteContact(p_.logbook, old);
    Shown(r);
    ShowKeyBar(p_, kBar);
    if (ShowAgain(old, r.outcome == LogOutcome::kLogged, highlight_)) return After::kStay;
    Alert(p_, Beep::kError);
    return After::kLeave;
  }

  void Browse() {
    for (;;) {
      Highlight();
      if (failure_ != status::kOk) {
        ReportStorageFailure(p_, failure_);
        failure_ = status::kOk;
      }
      const int16_t code = WaitForCommandKey(p_);
      const PageMove move = PagingKey(code, last_, highlight_, earlier_);
      switch (move.kind) {
        case PageMove::kNext:
          NextPage();
          continue;
        case PageMove::kPrevious:
          PreviousPage();
          continue;
        case PageMove::kHighlight:
          MoveTo(move.line);
          continue;
        case PageMove::kRefused:
          Alert(p_, Beep::kError);
          continue;
        case PageMove::kNone:
          break;
      }
      if (const auto* command = FindCommand(kCommands, code)) {
        if ((this->*command->run)() == After::kLeave) return;
      } else if (code == exitcode::kEsc) {
        return;
      } else {
        Alert(p_, Beep::kError);
      }
    }
  }

  After Help() {
    ShowHelp(p_, help::kLogBrowser);
    return After::kStay;
  }

  static constexpr auto kCommands = std::to_array<Command<After (Browser::*)()>>({
      {{exitcode::kF1, "Help", help::kLogBrowser}, &Browser::Help},
      {{exitcode::kF2, "Edit", help::kLogBrowser}, &Browser::Correct},
      {{exitcode::kF3, "Del", help::kLogBrowser}, &Browser::Delete},
      {{exitcode::kF4, "Detail", help::kLogBrowser}, &Browser::Details},
  });
  static constexpr KeyBar kBar = BarOf<kCommands>(bar::kList);

  // A contact's line; its details are read only under distance rules.
  std::string Line(const QsoRecord& q) {
    if (!exchange_) return BrowseLine(q);
    ContactDetails d;
    if (ReadDetails(p_.logbook, q, d) != status::kOk) d = {};  // the record's grid, no serials
    return ExchangeLine(q, d);
  }

  Program& p_;
  const std::string station_;
  const bool exchange_;
  std::array<QsoRecord, kLines> page_{};
  int last_ = 0;         // last filled line
  bool earlier_ = false;  // the station grid has records before line 0
  int highlight_ = 0;
  int previous_ = -1;
  bool cut_ = false;               // the page ended at a failed read, not at the end
  int16_t failure_ = status::kOk;  // to tell once the page is shown
};

}  // namespace

void BrowseLog(Program& p) { Browser(p).Run(); }

const KeyBar& BrowserKeyBar() { return Browser::Bar(); }

}  // namespace kelvor
