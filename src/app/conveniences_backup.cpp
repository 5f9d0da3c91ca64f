// The running copy of the log text file on removable media ("drive A:").
// A stick that is missing, pulled or full asks the operator what to do;
// it never ends the program, and the copy is always rebuilt whole from the
// log text file, so it equals the log text file whenever the backup is on.
#include "app/conveniences.h"

#include <cstdlib>

#include "contest/core/log_text.h"
#include "contest/core/program_exit.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/screen_io.h"
#include "screens/ui/storage_error.h"

namespace kelvor {

namespace {

std::filesystem::path BackupPath(const Program& p) {
  return p.options.backupDir / (p.logbook.contestName + ".DT6");
}

void BackupOff(Program& p) {
  p.switches.backupOn = false;
  p.files.backupText.Close();  // the drive is gone or the operator gave up on it
  UseColour(p, Colour::kPrompt);
  Blank(p, 1, 76, 3);
}

// True: try the drive again. False: the operator aborted; the backup is off.
bool DriveRetry(Program& p) {
  p.files.backupText.Close();
  UseColour(p, Colour::kPrompt);
  int16_t answer = 0;
  AskKey(p, "Drive A: not ready.",
         "Check drive and push " + kEnterSymbol + " ENTER to try again or (A) to abort. ", "",
         "Aa\r", answer);
  if (answer == 3) return true;
  BackupOff(p);
  return false;
}

// The server would not give the lines: the operator is told, and the
// backup stays off until it is switched on again.
void ServerLost(Program& p, int16_t status) {
  p.files.backupText.Close();
  UseColour(p, Colour::kPrompt);
  ShowStorageError(p, status);
  BackupOff(p);
}

// One attempt at writing the whole copy and leaving it open for appending.
// False when an operation on the drive failed.
bool CopyLog(Program& p) {
  // On a server the lines are the server's, read before the copy is begun.
  std::vector<std::string> serverLines;
  if (p.files.records.Server()) {
    if (int16_t status = ReadLogText(p.logbook, serverLines); status != status::kOk) {
      ServerLost(p, status);
      return true;
    }
  }
  const std::filesystem::path target = BackupPath(p);
  if (!p.files.backupText.Open(target, "wb")) return false;

  // A reader of its own: the log text file stays open for appending, so a
  // failure here cannot leave the log itself closed.
  TextFile log;
  if (!p.files.records.Server() && !log.Open(p.ContestPath(".DT5"), "rb"))
    Fail(error::kLogText, "log text file unreadable", p.ContestPath(".DT5"));

  UseColour(p, Colour::kPrompt);
  Blank(p, 24, 1, 80);
  WriteAt(p, 24, 1, "Copying record #");
  UseColour(p, Colour::kPromptValue);
  std::string line;
  for (int n = 1; p.files.records.Server() ? size_t(n) <= serverLines.size() : log.ReadLine(line);
       ++n) {
    if (p.files.records.Server()) line = serverLines[size_t(n - 1)];
    if (!p.files.backupText.WriteLine(line)) return false;
    WriteAt(p, 24, 18, " " + std::to_string(n) + " ");
    p.Present();
  }
  log.Close();
  if (!p.files.backupText.Close()) return false;
  if (!p.files.backupText.Open(target, "ab")) return false;

  UseColour(p, Colour::kPrompt);
  Blank(p, 24, 1, 80);  // the key bar comes back with the next field
  WriteAt(p, 1, 76, "DSK");
  return true;
}

// Copies until it works or the operator aborts.
void CopyOrAbort(Program& p) {
  while (!CopyLog(p))
    if (!DriveRetry(p)) return;
}

}  // namespace

std::filesystem::path DefaultBackupDir() {
  // Desktop systems mount a stick labelled KELVOR here.
  const char* user = std::getenv("USER");
  if (user && *user && std::string(user).find('/') == std::string::npos)
    return std::filesystem::path("/media") / user / "KELVOR";
  return "/media/KELVOR";
}

void BackupSwitch(Program& p) {
  p.switches.backupOn = !p.switches.backupOn;
  if (!p.switches.backupOn) {
    BackupOff(p);
    return;
  }
  UseColour(p, Colour::kPrompt);
  int16_t answer = 0;
  AskKey(p, "Insert log backup disk in A:",
         "then push " + kEnterSymbol + " ENTER to continue or (A) to abort. ", "", "Aa\r", answer);
  if (answer != 3) {
    p.switches.backupOn = false;
    return;
  }
  CopyOrAbort(p);
}

void BackupLogLine(Program& p, const std::string& line) {
  if (!p.switches.backupOn) return;
  // A copy that is no longer the one written (the file removed, another
  // stick in its place) must not get this line: a copy of the log from here
  // on only, or a line after another log, is no copy.
  if (p.files.backupText.StillAtPath() && p.files.backupText.WriteLine(line) &&
      p.files.backupText.Close() && p.files.backupText.Open(BackupPath(p), "ab"))
    return;
  // The line may be half written, or the stick may be another one now:
  // after the operator's Enter the copy is made again from the log text
  // file, which already holds this line.
  if (DriveRetry(p)) CopyOrAbort(p);
}

}  // namespace kelvor
