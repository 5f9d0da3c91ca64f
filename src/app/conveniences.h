// Backup copy, printer and the operating-system shell.
#pragma once
#include <filesystem>
#include <string>
#include "core/program.h"

namespace kelvor {
void BackupSwitch(Program& p);  // Alt-F4
void OsShell(Program& p);       // Alt-F10
// Per logged contact: printer and backup copy when they are on.
void PrintLogLine(Program& p, const std::string& line);
void BackupLogLine(Program& p, const std::string& line);
// Where the backup copy goes when --backup-dir is not given: the mount
// point of a stick labelled KELVOR.
std::filesystem::path DefaultBackupDir();
}  // namespace kelvor
