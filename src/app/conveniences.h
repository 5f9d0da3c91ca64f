// Backup copy, printer and the operating-system shell.
#pragma once
#include <filesystem>
#include <string>
#include "core/program.h"

namespace kelvor {
void BackupSwitch(Program& p);  // Alt-F4
void OsShell(Program& p);       // Alt-F10
// Per logged contact: printer and backup copy when they are on. The
// printer's line is queued; the logging never waits for it.
void PrintLogLine(Program& p, const std::string& line);
// Makes the printer's news (it stopped taking lines) an outside source:
// the question comes when the logging screen next waits.
void WatchPrinter(Program& p);
void BackupLogLine(Program& p, const std::string& line);
// Where the backup copy goes when --backup-dir is not given: the mount
// point of a stick labelled KELVOR.
std::filesystem::path DefaultBackupDir();
}  // namespace kelvor
