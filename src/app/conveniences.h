// Backup copy, printer and the operating-system shell.
#pragma once
#include <filesystem>
#include <string>
#include "contest/core/program.h"

namespace kelvor {
void BackupSwitch(Program& p);  // Alt-F4
void OsShell(Program& p);       // Alt-F10
// Per logged contact: printer and backup copy when they are on. The
// printer's line is queued; the logging never waits for it.
void PrintLogLine(Program& p, const std::string& line);
// Makes the printer's news (it stopped taking lines) an outside source;
// it ends the logging form's untouched field, which then asks.
void WatchPrinter(Program& p);
// "Printer not ready." while printing stands still, unless a key is typed
// ahead (it is kept for the field). The logging form asks only where the
// operator is not typing: a new entry before its first key, the log prompt.
void AskPrinterNotReady(Program& p);
// At the exit: lines still queued are told, and the operator waits for
// them or leaves them (the log text file has them anyway).
void FinishPrinting(Program& p);
void BackupLogLine(Program& p, const std::string& line);
// Where the backup copy goes when --backup-dir is not given: the mount
// point of a stick labelled KELVOR.
std::filesystem::path DefaultBackupDir();
}  // namespace kelvor
