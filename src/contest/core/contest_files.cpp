// The contest's family of files: the four keyed files and the log text
// file, opened at start-up and closed at the end; the log line.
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
  struct Keyed {
    FileRef file;
    const char* extension;
    std::string layout;
  };
  // In this order; the first that fails has been reported and ends the
  // program, the later ones are not tried.
  Keyed files[] = {
      {p.scheduleFile, "DT1", ScheduleFileSpec()},
      {p.logFile, "DT2", LogFileSpec()},
      {p.scoreFile, "DT3", ScoreFileSpec()},
      {p.gridFile, "DT4", GridFileSpec()},
  };
  for (Keyed& k : files) {
    const int16_t st = OpenFile(p, k.file, p.contestName, k.extension, k.layout,
                                int16_t(k.file.buffer.size()), kOpenOrCreateAndReport);
    if (st != status::kOk) {
      p.exitStatus = 1;  // the contest could not be opened: a failure
      ShutDown(p);
    }
  }
  // On a server the lines are the server's: there is no file to keep open.
  if (p.records.Server()) return;
  if (!p.logText.Open(p.ContestPath(".DT5"), "ab"))
    Fail(error::kLogText, "open", p.ContestPath(".DT5"));
}

void CloseContestFiles(Program& p) {
  // A close that fails at the end leaves nothing to be done about it.
  for (FileRef f : {FileRef(p.scheduleFile), FileRef(p.logFile), FileRef(p.scoreFile),
                    FileRef(p.gridFile)}) {
    [[maybe_unused]] const int16_t st = CloseFile(p.records, f);
  }
  for (FileRef f : {FileRef(p.logbook.log), FileRef(p.logbook.score), FileRef(p.logbook.grids)}) {
    if (f.position.handle < 0) continue;
    [[maybe_unused]] const int16_t st = CloseFile(p.records, f);
  }
  p.logText.Close();
  if (p.backupOn || p.backupText.IsOpen()) p.backupText.Close();
}

std::string FormatLogLine(const QsoRecord& q, LineKind kind) {
  // A record of a mode no row has (only a damaged log holds one) gets a
  // digit no rebuild takes back.
  const Mode* m = FindMode(q.mode);
  return GetText(q.stationGrid) + " " + GetText(q.stationState) + " " + q.band + " " +
         (m ? m->logDigit : '?') + " " + GetText(q.grid) + " " + GetText(q.call) + " " +
         FormatDateTime(q.date, "/", 1) + " " + FormatDateTime(q.time, ":", 3) +
         (kind == LineKind::kAdd ? " ADD" : " DEL");
}

void AppendLogLine(Program& p, const std::string& line) {
  // Closed and opened again after every line, so that each line is on the
  // disk before the next contact is entered.
  if (!p.logText.WriteLine(line) || !p.logText.Close() ||
      !p.logText.Open(p.ContestPath(".DT5"), "ab"))
    Fail(error::kLogText, "append", p.ContestPath(".DT5"));
}

}  // namespace kelvor
