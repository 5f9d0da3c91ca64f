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
  // A record of a mode no row has (only a damaged log holds one) gets a
  // digit no rebuild takes back.
  const Mode* m = FindMode(q.mode);
  return GetText(q.stationGrid) + " " + GetText(q.stationState) + " " + q.band + " " +
         (m ? m->logDigit : '?') + " " + GetText(q.grid) + " " + GetText(q.call) + " " +
         FormatDateTime(q.date, "/", datetime::kDay) + " " +
         FormatDateTime(q.time, ":", datetime::kHhmm) +
         (kind == LineKind::kAdd ? " ADD" : " DEL");
}

}  // namespace kelvor
