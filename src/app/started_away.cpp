#include "app/started_away.h"

#include "app/startup.h"
#include "base/storage/contest_server.h"
#include "contest/core/config_file.h"
#include "contest/core/contest_files.h"
#include "contest/core/kept_copy.h"
#include "contest/core/wrappers.h"

namespace kelvor {

bool OnKeptCopy(const Program& p) { return p.options.away && p.options.away->Away(); }

void StartFromKeptCopy(Program& p) {
  const std::string name = p.logbook.contestName;
  switch (ReadContestCopy(p, *p.options.away)) {
    case CopyFound::kRead:
      return;
    case CopyFound::kNone:
      RefuseContest(p, "Server not reachable: " + name + " was never opened on this workstation.",
                    EndProgramLine());
    case CopyFound::kUnreadable:
      RefuseContest(
          p, "Server not reachable, and " + name + ".AWAY (the copy kept here) does not read.",
          EndProgramLine());
  }
}

void TakeServerFiles(Program& p) {
  if (!OnKeptCopy(p)) return;
  // Every block of the copy goes; the service opens its own again on the
  // server when it next needs them.
  [[maybe_unused]] const int16_t closed[] = {
      CloseFile(p.files.records, p.files.scheduleFile), p.files.logFile.Close(p),
      p.files.scoreFile.Close(p), p.files.gridFile.Close(p), p.files.detailsFile.Close(p)};
  CloseLogbookFiles(p.logbook);
  p.options.away->Back();
  OpenContestFiles(p);
  // What the start set for this workstation alone went nowhere.
  SaveWorkstationSettings(p);
}

void KeepCopy(Program& p) {
  if (p.files.records.Server() && !OnKeptCopy(p)) p.outside.copyDue = true;
}

void KeepCopyNow(Program& p) {
  if (!p.outside.copyDue) return;
  p.outside.copyDue = false;
  if (!p.files.records.Server() || OnKeptCopy(p)) return;
  [[maybe_unused]] const int16_t kept = KeepContestCopy(p);
}

}  // namespace kelvor
