#include "screens/review/lookup_list.h"

#include <array>

#include "contest/core/calendar.h"
#include "contest/core/log_reads.h"
#include "contest/core/wrappers.h"
#include "screens/ui/alert.h"
#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/pager.h"
#include "screens/ui/panel.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

constexpr int kLines = kPageLines;

struct Page {
  std::array<QsoRecord, kLines> lines{};
  int last = -1;     // last filled line; -1 none
  int number = 0;    // 0: begins with the list's first QSO
  bool cut = false;  // ended at a failed read, not at the end of the list
};

class Lister {
 public:
  Lister(Program& p, const LookupRules& rules) : p_(p), rules_(rules), station_(StationGrid(p)) {}

  bool Run() {
    QsoRecord first = p_.files.logFile.Record();
    Page page;
    if (!FillFrom(first, page)) {
      if (failure_ != status::kOk) ReportStorageFailure(p_, failure_);
      return true;  // told already; nothing to list
    }
    if (page.last < 0) {
      if (failure_ == status::kOk) return false;
      ReportStorageFailure(p_, failure_);
      return true;
    }
    page_ = page;
    Draw();
    for (;;) {
      if (failure_ != status::kOk) {
        ReportStorageFailure(p_, failure_);
        failure_ = status::kOk;
      }
      const int16_t code = WaitForCommandKey(p_);
      // No highlight: PgUp and PgDn page, Up and Down are no keys here.
      switch (PagingKey(code, page_.last, -1, page_.number > 0).kind) {
        case PageMove::kNext:
          FillNext();
          Draw();
          continue;
        case PageMove::kPrevious:
          FillPrevious();
          Draw();
          continue;
        case PageMove::kRefused:
          Alert(p_, Beep::kError);
          continue;
        case PageMove::kHighlight:
        case PageMove::kNone:
          break;
      }
      if (HelpOnlyCommand(p_, code, rules_.helpKey)) continue;
      switch (code) {
        case exitcode::kEsc:
          return true;
        default:
          Alert(p_, Beep::kError);
      }
    }
  }

 private:
  bool Listed(const std::string& key) const {
    return key.compare(0, rules_.prefix.size(), rules_.prefix) == 0;
  }

  // Whether the candidate in the record buffer belongs on the page: 0 yes,
  // 4 no (made from here already), else a failure. The key-1 scan goes on
  // from where it was.
  int16_t Kept(const QsoRecord& candidate) {
    if (!rules_.skipWorkedHere) return status::kOk;
    const PositionInfo scan = p_.files.logFile.Position();
    QsoRecord here = candidate;
    SetText(here.stationGrid, station_);
    std::string key = LogKey0(here);
    int16_t status = ReadLog(p_, op::kGetEqual, key, logkey::kSquare);
    p_.files.logFile.Restore(scan, candidate);
    if (status == status::kKeyNotFound) return status::kOk;
    if (status == status::kOk) return status::kKeyNotFound;
    return status;
  }

  // Fills page from anchor on (the anchor itself is the first candidate).
  // False when the anchor could not be read again.
  bool FillFrom(const QsoRecord& anchor, Page& page) {
    std::string key = LogKey1(anchor);
    int16_t status = ReadLog(p_, op::kGetEqual, key, logkey::kCall);
    if (status != status::kOk) {
      failure_ = status;
      return false;
    }
    int line = 0;
    for (;;) {
      QsoRecord candidate = p_.files.logFile.Record();
      int16_t kept = Kept(candidate);
      if (kept == status::kOk) {
        page.lines[line] = candidate;
        page.last = line;
        if (++line == kLines) break;
      } else if (kept != status::kKeyNotFound) {
        failure_ = kept;
        page.cut = true;
        break;
      }
      status = ReadLog(p_, op::kGetNext, key, logkey::kCall);
      if (status == status::kEndOfFile || (status == status::kOk && !Listed(key))) break;
      if (status != status::kOk) {
        failure_ = status;
        page.cut = true;
        break;
      }
    }
    return true;
  }

  // The page after: the last line's QSO on line 0. A page that cannot be
  // read keeps the page shown.
  void FillNext() {
    Page next;
    next.number = page_.number + 1;
    if (FillFrom(page_.lines[kLines - 1], next) && next.last >= 0) page_ = next;
  }

  // The page before: line 0's QSO on line 11 and the eleven before it.
  void FillPrevious() {
    std::string key = LogKey1(page_.lines[0]);
    int16_t status = ReadLog(p_, op::kGetEqual, key, logkey::kCall);
    if (status != status::kOk) {
      failure_ = status;
      return;
    }
    Page page;
    page.number = page_.number - 1;
    page.lines[kLines - 1] = p_.files.logFile.Record();
    page.last = kLines - 1;
    int line = kLines - 2;
    while (line >= 0) {
      status = ReadLog(p_, op::kGetPrevious, key, logkey::kCall);
      if (status == status::kEndOfFile || (status == status::kOk && !Listed(key))) {
        // Fewer QSOs before this page than paging counted (the log changed
        // on another workstation): start again from the first.
        FillFirst();
        return;
      }
      if (status != status::kOk) {
        failure_ = status;
        return;
      }
      QsoRecord candidate = p_.files.logFile.Record();
      int16_t kept = Kept(candidate);
      if (kept == status::kOk) {
        page.lines[line--] = candidate;
      } else if (kept != status::kKeyNotFound) {
        failure_ = kept;
        return;
      }
    }
    page_ = page;
  }

  void FillFirst() {
    int16_t status = FirstWithPrefix(p_, rules_.prefix);
    if (status != status::kOk) {
      if (status != status::kEndOfFile) failure_ = status;
      return;
    }
    Page page;
    QsoRecord first = p_.files.logFile.Record();
    if (FillFrom(first, page) && page.last >= 0) page_ = page;
  }

  void Draw() {
    std::vector<std::string> lines;
    for (int line = 0; line <= page_.last; ++line) lines.push_back(LookupLine(page_.lines[line]));
    DrawPage(p_, lines, page_.cut ? "" : rules_.endMarker);
  }

  Program& p_;
  const LookupRules& rules_;
  const std::string station_;
  Page page_;
  int16_t failure_ = status::kOk;  // to tell once the page is shown
};

}  // namespace

std::string LookupLine(const QsoRecord& r) {
  return GetText(r.call) + " " + r.band + "    " + GetText(r.grid) + " " +
         FormatDateTime(r.date, "/", datetime::kDay) + " " +
         FormatDateTime(r.time, ":", datetime::kHhmm);
}

void WriteLookupHeading(Program& p) { WriteAt(p, 3, 43, "Call       Band Grid Date     Time "); }

int16_t FirstWithPrefix(Program& p, const std::string& prefix) {
  std::string key = Padded(prefix, 19);
  int16_t status = ReadLog(p, op::kGetGreaterOrEqual, key, logkey::kCall);
  if (status == status::kOk && key.compare(0, prefix.size(), prefix) != 0)
    return status::kEndOfFile;
  return status;
}

bool ListLookup(Program& p, const LookupRules& rules) { return Lister(p, rules).Run(); }

}  // namespace kelvor
