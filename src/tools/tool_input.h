// What a tool that reads a contest does before its own work: its output
// must never land on one of the files it reads, and the log is read from
// the server or from the current directory.
#pragma once
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "base/storage/store_backend.h"
#include "tools/contest_log.h"

namespace kelvor {

// True when out is one of the contest's files in the current directory.
bool IsContestFile(const std::filesystem::path& out, const std::string& name);

// Refuses an outFile that is one of the contest's files (local contests
// only), then reads the contest `name` from store, or from the current
// directory without one. False after the one-line reason on err; the tool
// then ends with status 1. Warnings of the reading go to warnings.
bool ReadToolInput(const std::string& name, const std::string& outFile,
                   const std::shared_ptr<StoreBackend>& store, ContestLog& log,
                   std::ostream& warnings, std::ostream& err);

}  // namespace kelvor
