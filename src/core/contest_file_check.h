// What keeps a contest's files from being used, found before the start-up
// writes to any of them: something that is not a file in a file's place,
// a keyed file that is damaged or of another kind, or a log file that is
// gone while the files made from it are still there.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/record_manager.h"

namespace kelvor {

struct ContestFileProblem {
  enum Kind { kNone, kNotAFile, kDamaged, kLogMissing } kind = kNone;
  std::string file;                  // the file's name, e.g. "TEST.DT3"
  std::string what;                  // kNotAFile: what stands there instead
  int16_t status = 0;                // kDamaged: the record manager's status
  std::vector<std::string> present;  // kLogMissing: the files that are left
};

// The contest's own files by extension, ".DT0" to ".DT5".
const std::vector<std::string>& ContestFileExtensions();

// The first of the contest's files (in dir, named name + extension) that
// is not a regular file.
ContestFileProblem FindNotAFile(const std::filesystem::path& dir, const std::string& name);

// Opens each keyed file there is (rm's directory), checks that it is the
// file its extension names and reads it through once; then looks for a log
// file that is missing while the score, worked-grid or log text file holds
// something. With the record manager absent nothing is found (opening the
// files reports that).
ContestFileProblem FindKeyedFileProblem(RecordManager& rm, const std::filesystem::path& dir,
                                        const std::string& name);

// Checks one open keyed file against the layout it was created with
// (spec) and reads it through once: 0, or the record manager's status.
int16_t VerifyKeyedFile(RecordManager& rm, PositionInfo& position, std::string spec);

// The log text file is there to rebuild the log from: a regular file
// with at least one line.
bool LogTextCanRebuild(const std::filesystem::path& dir, const std::string& name);

}  // namespace kelvor
