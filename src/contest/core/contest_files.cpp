// The contest's family of files: the four keyed files and the log text
// file, opened at start-up and closed at the end (the contest-log
// service's own blocks too); the log line.
#include "contest/core/contest_files.h"

#include "base/storage/contest_server.h"
#include "contest/core/calendar.h"
#include "contest/core/contest_file_specs.h"
#include "contest/core/modes.h"
#include "contest/core/program_exit.h"
#include "contest/core/wrappers.h"

namespace kelvor {
namespace {

constexpr int16_t kOpenOrCreateAndReport = storeflag::kCreateIfMissing | storeflag::kReport;

}  // namespace

bool ContestNameAccepted(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '@';
    if (!ok) return false;
  }
  return true;
}

void OpenContestFiles(Program& p) {
  // In this order; the first that fails has been reported and ends the
  // program, the later ones are not tried.
  auto opened = [&p](int16_t st) {
    if (st == status::kOk) return;
    p.exitStatus = 1;  // the contest could not be opened: a failure
    ShutDown(p);
  };
  opened(OpenFile(p, p.files.scheduleFile, p.logbook.contestName, "DT1", ScheduleFileSpec(),
                  int16_t(sizeof(ScheduleRecord)), kOpenOrCreateAndReport));
  opened(
      p.files.logFile.Open(p, p.logbook.contestName, "DT2", LogFileSpec(), kOpenOrCreateAndReport));
  opened(p.files.scoreFile.Open(p, p.logbook.contestName, "DT3", ScoreFileSpec(),
                                kOpenOrCreateAndReport));
  opened(p.files.gridFile.Open(p, p.logbook.contestName, "DT4", GridFileSpec(),
                               kOpenOrCreateAndReport));
  opened(p.files.detailsFile.Open(p, p.logbook.contestName, "DT7", DetailsFileSpec(),
                                  kOpenOrCreateAndReport));
  // On a server the lines are the server's: there is no file to keep open.
  if (p.files.records.Server()) return;
  if (!p.logbook.text.Open(p.ContestPath(".DT5"), "ab"))
    Fail(error::kLogText, "open", p.ContestPath(".DT5"));
}

void CloseContestFiles(Program& p) {
  // A close that fails at the end leaves nothing to be done about it.
  [[maybe_unused]] const int16_t closed[] = {CloseFile(p.files.records, p.files.scheduleFile),
                                             p.files.logFile.Close(p), p.files.scoreFile.Close(p),
                                             p.files.gridFile.Close(p),
                                             p.files.detailsFile.Close(p)};
  CloseLogbookFiles(p.logbook);
  p.logbook.text.Close();
  if (p.switches.backupOn || p.files.backupText.IsOpen()) p.files.backupText.Close();
}

std::string FormatLogLine(const QsoRecord& q, LineKind kind) {
  // Written in place: the start-up and the tools format a line for every
  // contact of the log, several times over.
  // "GGGG SS B M GGGG CCCCCCCCCC mm/dd/yy hh:mm ADD"
  std::string line(46, ' ');
  auto put = [&line](size_t at, const char* text, size_t n) { line.replace(at, n, text, n); };
  auto two = [&line](size_t at, int value) {
    line[at] = char('0' + value / 10 % 10);
    line[at + 1] = char('0' + value % 10);
  };
  put(0, q.stationGrid, 4);
  put(5, q.stationState, 2);
  line[8] = q.band;
  // A record of a mode no row has (only a damaged log holds one) gets a
  // digit no rebuild takes back.
  const Mode* m = FindMode(q.mode);
  line[10] = m ? m->logDigit : '?';
  put(12, q.grid, 4);
  put(17, q.call, 10);
  const int32_t mmddyy = ((DayToDate(q.date) % 1000000) + 1000000) % 1000000;
  two(28, mmddyy / 10000);
  line[30] = '/';
  two(31, mmddyy / 100);
  line[33] = '/';
  two(34, mmddyy);
  const int hhmm = ((q.time % 10000) + 10000) % 10000;
  two(37, hhmm / 100);
  line[39] = ':';
  two(40, hhmm);
  put(42, kind == LineKind::kAdd ? " ADD" : " DEL", 4);
  return line;
}

}  // namespace kelvor
